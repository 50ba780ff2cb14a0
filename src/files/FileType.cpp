/*
 * Splits the extension text into single extensions, which the name test and the dialog filter both
 * build on.
 */
#include "files/FileType.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lowerCase(std::string text)
{
    // std::tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::vector<std::string> FileType::extensionList() const
{
    std::vector<std::string> list;
    std::size_t from = 0;
    while (from <= Extensions.size()) {
        // Without a further ";" the piece runs to the end of the text, and from then passes the
        // size and ends the loop. Empty pieces are dropped: ".a;;.b" gives ".a" and ".b".
        const auto to = std::min(Extensions.find(';', from), Extensions.size());
        if (to > from)
            list.push_back(Extensions.substr(from, to - from));
        from = to + 1;
    }
    return list;
}

bool FileType::matches(const std::filesystem::path &path) const
{
    const auto name = lowerCase(path.filename().string());
    for (const auto &extension : extensionList()) {
        const auto wanted = lowerCase(extension);
        // The name must be longer than the extension, so a file called just ".syx" does not match
        // ".syx".
        if (name.size() > wanted.size()
            && name.compare(name.size() - wanted.size(), wanted.size(), wanted) == 0)
            return true;
    }
    return false;
}

std::string FileType::filterEntry() const
{
    std::string patterns;
    for (const auto &extension : extensionList())
        patterns += (patterns.empty() ? "*" : " *") + extension;
    return Name + " (" + patterns + ")";
}
