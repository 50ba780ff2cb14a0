#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One kind of file the editor reads or writes, as the open and save dialogs and the drop
// targets know it: a display name and one or more extensions ("."-led, ";"-separated).
class FileType
{
public:
    std::string Name;
    std::string Extensions;
    std::string MacType;
    std::string MacCreator;
    std::string MIMEType;
    bool Imported = false;
    std::string ConformsTo;

    // The extensions one by one, in their order, each with its ".".
    std::vector<std::string> extensionList() const;
    // True when the path ends in one of the extensions, in any letter case.
    bool matches(const std::filesystem::path &path) const;
    // The dialog filter entry: "Name (*.ext1 *.ext2)".
    std::string filterEntry() const;
};
