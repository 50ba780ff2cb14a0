#include "MidiFixture.h"

#include "midi/KVL_MIDI_Module.h"
#include "midi/TransferLink.h"

class OnLineTestTest : public MidiFixture
{
};

// Every edit-buffer request is also an on-line test: the flag drops and the indicator's
// half-second timer starts, so a silent synthesizer shows as off-line without a poll.
TEST_F(OnLineTestTest, AnEditBufferRequestStartsTheIndicatorTimer)
{
    int timers = 0;
    midiHooks().startOnLineTimer.set([&] { ++timers; });
    TransferLink::setOnLine();
    KVL_MIDI_Module::Dump_Request(6, 0, 0);
    EXPECT_FALSE(TransferLink::isOnLine());
    EXPECT_EQ(timers, 1);

    KVL_MIDI_Module::Dump_Request(5, 0, 0);
    EXPECT_EQ(timers, 1);
}
