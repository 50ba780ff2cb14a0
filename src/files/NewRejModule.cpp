#include "files/NewRejModule.h"

#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace NewRejModule {

std::string FILE_SEP()
{
    return "/";
}

std::string app_Pref_Path()
{
    auto folder = platform::preferencesFolder().string();
    if (folder.empty() || folder.back() != '/')
        folder += FILE_SEP();
    return folder;
}

std::string app_App_Path()
{
    return app_Pref_Path();
}

std::string PREFER_FOLDER()
{
    return app_Pref_Path() + "Orvane6 Editor" + FILE_SEP();
}

platform::ByteBuffer Load_PREFER(const std::string &name)
{
    const std::filesystem::path path = PREFER_FOLDER() + name;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    if (std::filesystem::is_regular_file(path, error)) {
        // Moved out, not copied: a library file is megabytes.
        if (auto bytes = platform::readWholeFile(path))
            return std::move(*bytes);
    }
    Keep_Aside_PREFER(name, {});
    return {};
}

bool Save_PREFER(const std::string &name, const platform::ByteBuffer &data)
{
    const auto message = platform::writeFileAtomically(PREFER_FOLDER() + name, data,
                                                       platform::MissingFolder::Create);
    if (message.empty())
        return true;
    platform::tellUser(message);
    return false;
}

std::string Keep_Aside_PREFER(const std::string &name, const std::string &what)
{
    const std::filesystem::path path = PREFER_FOLDER() + name;
    const auto aside = platform::keepAside(path);
    const auto file = "The file \"" + name + "\"" + (what.empty() ? "" : " (" + what + ")")
                      + " could not be read.";
    if (aside.empty()) {
        platform::tellUser(file + " The editor goes on without it; the file was left in place.");
        return {};
    }
    platform::tellUser(file + " It was kept as \"" + aside.filename().string()
                       + "\" and the editor goes on without it.");
    return aside.string();
}

} // namespace NewRejModule
