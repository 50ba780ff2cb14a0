#pragma once

#include <array>
#include <string>

// The program library: programs kept outside the synthesizer's banks, sorted into numbered
// categories whose names the user may edit. Its single instance is NewLibrary_Module::PLIB.
class Library_Class
{
public:
    Library_Class();

    // Category names 0..30 (slot 31 stays empty). Entries 0..25 are the program categories
    // whose number a program carries in its byte 115; lists, menus and the program's own
    // category text read them directly, and renaming a category writes them.
    std::array<std::string, 32> Cat_Label;
};
