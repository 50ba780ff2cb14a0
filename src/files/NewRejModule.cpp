/*
 * Builds the paths of the settings folders and loads and saves the data files in the sub-folder. A
 * load that fails goes through Keep_Aside_PREFER, which tries to move the file away and otherwise
 * notes its path in a set held for the run. Save_PREFER asks that set before it writes, so a
 * damaged file that could not be moved is not replaced. Callers pass a bare file name; the folder
 * is put before it here.
 */
#include "files/NewRejModule.h"

#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace NewRejModule {
namespace {

// Full paths, so that another preferences folder (tests) starts clean.
std::set<std::string> &keptInPlace()
{
    // Lives in memory only and nothing here removes an entry, so a refusal to save lasts until the
    // program ends.
    static std::set<std::string> paths;
    return paths;
}

} // namespace

std::string FILE_SEP()
{
    return "/";
}

std::string app_Pref_Path()
{
    auto folder = platform::preferencesFolder().string();
    // Adds the separator only where it is missing: "/a/b" and "/a/b/" both give "/a/b/", so names
    // can be appended directly.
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

platform::ByteBuffer Load_PREFER(const std::string &name, std::uintmax_t largest)
{
    const std::filesystem::path path = PREFER_FOLDER() + name;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {};
    std::string problem;
    // Something other than a regular file, such as a folder of that name, skips the read and is
    // kept aside with no reason given, since problem is still empty.
    if (std::filesystem::is_regular_file(path, error)) {
        // Moved out, not copied: a library file is megabytes.
        if (auto bytes = platform::readWholeFile(path, &problem, largest))
            return std::move(*bytes);
    }
    Keep_Aside_PREFER(name, {}, problem);
    return {};
}

bool Save_PREFER(const std::string &name, const platform::ByteBuffer &data)
{
    // Must come before the write, which would replace the damaged file.
    if (const std::string kept = Kept_In_Place_Text(name); !kept.empty()) {
        platform::tellUser(kept);
        return false;
    }
    const auto message = platform::writeFileAtomically(PREFER_FOLDER() + name, data,
                                                       platform::MissingFolder::Create);
    if (message.empty())
        return true;
    platform::tellUser(message);
    return false;
}

std::string Keep_Aside_PREFER(const std::string &name, const std::string &what,
                              const std::string &why)
{
    const std::filesystem::path path = PREFER_FOLDER() + name;
    const auto aside = platform::keepAside(path);
    // With what = "user banks" this reads: The file "x" (user banks) could not be read. The reason
    // follows when there is one.
    const auto file = "The file \"" + name + "\"" + (what.empty() ? "" : " (" + what + ")") +
                      " could not be read." + (why.empty() ? "" : " " + why);
    if (aside.empty()) {
        // The same text that Kept_In_Place builds from folder and name; if the two differed, the
        // lookup would miss and the file would be saved over.
        keptInPlace().insert(path.string());
        platform::tellUser(file + " The editor goes on without it; the file was left in place "
                                  "and will not be saved over.");
        return {};
    }
    platform::tellUser(file + " It was kept as \"" + aside.filename().string() +
                       "\" and the editor goes on without it.");
    return aside.string();
}

} // namespace NewRejModule

namespace NewRejModule {

bool Kept_In_Place(const std::string &name)
{
    return keptInPlace().count(PREFER_FOLDER() + name) > 0;
}

std::string Kept_In_Place_Text(const std::string &name)
{
    if (!Kept_In_Place(name))
        return {};
    return "\"" + name + "\" was not saved: the damaged file \"" + PREFER_FOLDER() + name +
           "\" is still in its place and is kept as it is.";
}

} // namespace NewRejModule
