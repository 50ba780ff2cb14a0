#include "midi/TransferLink.h"

#include "keyboard/Key_Piano_Module.h"
#include "midi/MidiHooks.h"

namespace TransferLink {

std::int64_t Receive_TYPE = 0;

namespace {

bool onLine = false;

} // namespace

Services &services()
{
    static Services instance;
    return instance;
}

bool sendSysex(const platform::ByteBuffer &message)
{
    return services().sendSysex(message);
}

void sendControlChange(int status, int data1, int data2)
{
    services().sendControlChange(status, data1, data2);
}

void sendProgramChange(int status, int program)
{
    services().sendProgramChange(status, program);
}

void sendSeqPlay(std::int64_t value)
{
    services().sendSeqPlay(value);
}

void sendSeqRecord(std::int64_t value)
{
    services().sendSeqRecord(value);
}

void sendArpPlay(std::int64_t value)
{
    services().sendArpPlay(value);
}

void runnerStart()
{
    services().runnerStart();
}

void runnerStop()
{
    services().runnerStop();
}

int midiChannel()
{
    return Key_Piano_Module::channel();
}

void onLineTest()
{
    // The indicator looks at the flag once the half-second timer fires: any reply in between
    // shows the synthesizer as on-line.
    onLine = false;
    midiHooks().startOnLineTimer();
}

void setOnLine()
{
    onLine = true;
}

void setOffLine()
{
    onLine = false;
    midiHooks().startOnLineTimer();
}

bool isOnLine()
{
    return onLine;
}

bool setupWindowOpen()
{
    return services().setupWindowOpen();
}

} // namespace TransferLink
