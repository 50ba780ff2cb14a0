#pragma once

#include <memory>

// What one step of a transfer handed to the output (a program dump, the messages of an update):
// whether any of it was refused as it left or dropped while it waited. A transfer's outcome
// follows its own messages only, never another sender's, nor one refused before it began.
struct SendTicket
{
    bool failed = false;
};

using SendTicketPtr = std::shared_ptr<SendTicket>;
