#pragma once

// Holds Declarations::GONOT while the system changes values on its own initiative (applying
// received data, filling the panel or a list), so that nothing is echoed to the synthesizer.
// The flag is plain, not counted: like every setter, the guard clears it when it ends, even
// when it was already set on entry, and also when its routine ends by an exception.
class SendGuard final
{
public:
    SendGuard();
    ~SendGuard();

    SendGuard(const SendGuard &) = delete;
    SendGuard &operator=(const SendGuard &) = delete;
};
