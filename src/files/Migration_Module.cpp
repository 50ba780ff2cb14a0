/*
 * Gives a path as text, tests that text for emptiness, and writes whole files, turning the
 * writer's message into a notice and a yes or no.
 */
#include "files/Migration_Module.h"

#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

namespace Migration_Module {

std::string GetFolderPath(const std::filesystem::path &item)
{
    return item.string();
}

bool Check_Path(const std::filesystem::path &item)
{
    return !GetFolderPath(item).empty();
}

bool Save_File(const std::string &path, const platform::ByteBuffer &data)
{
    if (path.empty()) {
        platform::tellUser("Could not write the file: no file name was given.");
        return false;
    }
    // The returned text is the failure in words; an empty one means the file was written.
    const auto message = platform::writeFileAtomically(path, data);
    if (message.empty())
        return true;
    platform::tellUser(message);
    return false;
}

} // namespace Migration_Module
