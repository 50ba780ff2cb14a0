#pragma once

#include <chrono>
#include <memory>

// What one step of a transfer handed to the output (a program dump, the messages of an update):
// whether any of it was refused as it left or dropped while it waited. A transfer's outcome
// follows its own messages only, never another sender's, nor one refused before it began.
struct SendTicket
{
    bool failed = false;
    // When its last message was handed to the output: what may not have arrived is told by it.
    std::chrono::steady_clock::time_point leftAt{};
};

using SendTicketPtr = std::shared_ptr<SendTicket>;
