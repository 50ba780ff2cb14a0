#pragma once

#include "platform/core/Hook.h"

#include <cstdint>
#include <string>

class ULK_Program;

// Where the top frame reaches windows built elsewhere. Empty hooks do nothing.
struct TopFrameHooks
{
    // The rename dialog (renwin.Set_Rename): program, bank, program number and the caller's
    // tag; the program display asks it for the edit program with bank 0, program 0 and "ED".
    platform::Hook<void(ULK_Program &program, std::int64_t bank, std::int64_t number,
                        const std::string &tag)>
        setRename;
};

TopFrameHooks &topFrameHooks();
