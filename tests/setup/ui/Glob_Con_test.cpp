#include "keyboard/Key_Piano_Module.h"
#include "setup/ui/Glob_Con.h"

#include "controls/SimpleLabel.h"
#include "files/Pref_Module.h"
#include "midi/MidiFixture.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/MainWindowHooks.h"
#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"
#include "setup/VirMainCont.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/Pointer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

using Nrpn = std::pair<int, int>;

// An NRPN with the status byte its controllers went out with (B0 + channel).
struct NrpnOn
{
    int status;
    Nrpn nrpn;
    bool operator==(const NrpnOn &) const = default;
};

void PrintTo(const NrpnOn &sent, std::ostream *out)
{
    *out << std::hex << sent.status << std::dec << " " << sent.nrpn.first << "="
         << sent.nrpn.second;
}

// The page on its own, its controls over the in-process synthesizer port.
class GlobalPage : public MidiFixture
{
protected:
    void SetUp() override
    {
        MidiFixture::SetUp();
        openSynth();
        Global_Module_06::ConstructMain();
        PGlobals_Module_G6::MAIN_PAR.fill(0);
        Pref_Module::Pref_Control = {};
        Pref_Module::Pref_Control[Pref_Module::WheelStep] = 1;
        Pref_Module::Pref_Control[Pref_Module::KnobDragMode] = 1;
        page = std::make_unique<Glob_Con>();
        page->resize(1024, 500);
        page->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        page.reset();
        platform::popUpMenuHook().reset();
        mainWindowHooks() = MainWindowHooks{};
        Pref_Module::Pref_Control = {};
        MidiFixture::TearDown();
    }

    std::vector<Nrpn> nrpns() const
    {
        std::vector<Nrpn> found;
        const auto sent = sentToSynth();
        for (std::size_t i = 0; i + 3 < sent.size(); i += 4)
            found.emplace_back(sent[i][2] * 128 + sent[i + 1][2],
                               sent[i + 2][2] * 128 + sent[i + 3][2]);
        return found;
    }

    static VirMainCont &control(std::int64_t index) { return Global_Module_06::MprV(index); }
    static QPoint centre(const VirMainCont &c)
    {
        return {static_cast<int>(c.Left + c.Width / 2), static_cast<int>(c.Top + 8)};
    }

    // Hovers over the control, then turns the wheel one notch down (positive delta).
    void wheelDown(const VirMainCont &c)
    {
        QTest::mouseMove(page.get(), centre(c));
        page->Event_MouseMove(centre(c).x(), centre(c).y());
        QWheelEvent event(QPointF(centre(c)), QPointF(page->mapToGlobal(centre(c))), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page.get(), &event);
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(page->mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(page.get(), &event);
    }

    std::unique_ptr<Glob_Con> page;
};

// Every control of the page from its first to its last value, by the wheel: its texts at both
// ends, its range (the value stops at Max and nothing more is sent) and its NRPN number. Locked
// settings refuse with their warning and send nothing.
TEST_F(GlobalPage, EveryControlShowsItsTextsRangeAndNumber)
{
    Key_Piano_Module::MIDI_CH = 9;
    struct Case
    {
        std::int64_t index;
        int nrpn;
        std::int64_t max;
        const char *first;
        const char *last;
        bool locked;
    };
    const Case cases[] = {
        {0, 1025, 24, "-12", "12", false},
        {1, 1024, 100, "-50", "50", false},
        {2, 1026, 17, "All Channels", "MPE", false},
        {3, 1027, 3, "OFF", "Slave Thru", false},
        {4, 1028, 1, "MIDI", "USB", false},
        {5, 1029, 2, "OFF", "NRPN", false},
        {6, 1030, 2, "OFF", "OFF", true},
        {7, 1031, 1, "OFF", "OFF", true},
        {8, 1032, 1, "MIDI", "MIDI", true},
        {9, 1033, 3, "OFF", "OFF", true},
        {10, 1035, 1, "OFF", "ON", false},
        {11, 1039, 3, "Normal", "Trigg+Gate", false},
        {12, 1037, 2, "Relative", "Jump", false},
        {13, 1040, 3, "Norm Open", "Sus C/Seq O", false},
        {14, 1044, 16, "0. 12 Tone Equal Temp", "16. Arabic 12-Tone", false},
        {15, 1041, 7, "0", "7", false},
        {16, 1042, 7, "0", "7", false},
        {17, 1043, 3, "Stereo", "", false},
        {20, 1046, 95, "1", "96", false},
        {21, 1047, 95, "1", "96", false},
        {22, 1048, 3, "Cutoff", "PW12", false},
        {23, 1049, 3, "Unipolar", "", false},
    };
    EXPECT_EQ(page->CntNo().size(), std::size(cases));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.index);
        const VirMainCont &c = control(k.index);
        EXPECT_EQ(c.xCaption, k.first);
        const std::size_t before = nrpns().size();
        for (std::int64_t turn = 0; turn <= k.max + 1; ++turn)
            wheelDown(c);
        const auto sent = nrpns();
        if (k.locked) {
            EXPECT_EQ(sent.size(), before);
            EXPECT_EQ(c.xValue, 0);
            EXPECT_TRUE(page->Stat()->isVisible());
            EXPECT_EQ(page->Stat()->xCaption.toStdString(),
                      "Changing " + c.Caption +
                          " may affect operation of the editor. Change this settting manually.");
            page->TimerStat_Action();
            // A press is refused in the same way and starts no gesture.
            Pointer::clickOn(*page.get(), centre(c));
            EXPECT_TRUE(page->Stat()->isVisible());
            EXPECT_EQ(nrpns().size(), before);
            page->TimerStat_Action();
            continue;
        }
        EXPECT_EQ(c.xValue, k.max);
        EXPECT_EQ(c.xCaption, k.last);
        ASSERT_EQ(sent.size(), before + static_cast<std::size_t>(k.max));
        for (std::int64_t v = 1; v <= k.max; ++v)
            EXPECT_EQ(sent[before + static_cast<std::size_t>(v - 1)],
                      Nrpn(k.nrpn, static_cast<int>(v)));
        EXPECT_FALSE(page->Stat()->isVisible());
    }
    // The MIDI Channel setting moved the editor along, to MPE last (channel 1).
    EXPECT_EQ(Key_Piano_Module::MIDI_CH, 0);
}

// The MIDI system drops what the user's turns send while it stands still, and says so once it
// runs on (the watch's look): the settings turned meanwhile are sent again as they left, in
// their order, the MIDI Channel setting on the channel it left on and what followed it on the
// new one; a setting turned before or after is not sent again.
TEST_F(GlobalPage, SettingsTheSystemMayHaveDroppedAreSentAgainAsTheyLeft)
{
    using Sent = NrpnOn;
    const auto sent = [this] {
        std::vector<Sent> found;
        const auto messages = sentToSynth();
        for (std::size_t i = 0; i + 3 < messages.size(); i += 4)
            found.push_back({messages[i][0],
                             {messages[i][2] * 128 + messages[i + 1][2],
                              messages[i + 2][2] * 128 + messages[i + 3][2]}});
        return found;
    };
    Key_Piano_Module::MIDI_CH = 3;
    wheelDown(control(1));
    midi->setDropping(true);
    wheelDown(control(4));
    // All Channels to channel 1: the editor moves to channel 1 as the setting leaves.
    wheelDown(control(2));
    wheelDown(control(0));
    midi->setDropping(false);
    wheelDown(control(1));
    ASSERT_EQ(sent(), (std::vector<Sent>{{0xB3, {1024, 1}}, {0xB0, {1024, 2}}}));
    MIDI_Port_Module::lookForDropsNow();
    const std::vector<Sent> again{{0xB3, {1024, 1}},
                                  {0xB0, {1024, 2}},
                                  {0xB3, {1028, 1}},
                                  {0xB3, {1026, 1}},
                                  {0xB0, {1025, 1}}};
    waitUntil([&] { return sent().size() >= again.size(); }, 5000);
    EXPECT_EQ(sent(), again);
    // Told once: nothing more at the next look, once what a look posts has run.
    MIDI_Port_Module::lookForDropsNow();
    processEvents();
    EXPECT_EQ(sent(), again);
}

TEST_F(GlobalPage, ValueBoxClickPicksFromTheMenu)
{
    const VirMainCont &tunings = control(14);
    std::size_t offered = 0;
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            offered = root.children.size();
            return &root.children[8];
        });
    const QPoint box(static_cast<int>(tunings.Left + 20), static_cast<int>(tunings.Top + 5));
    Pointer::clickOn(*page.get(), box);
    EXPECT_EQ(offered, 17u);
    EXPECT_EQ(tunings.xCaption, "8. Just Int in A with 7-lm Tt at D#");
    // Below the box (y 18 and more inside the control) no menu opens.
    offered = 0;
    Pointer::clickOn(*page.get(), box + QPoint(0, 15));
    EXPECT_EQ(offered, 0u);
    EXPECT_EQ(nrpns(), (std::vector<Nrpn>{{1044, 8}}));
}

TEST_F(GlobalPage, DragStaysWithItsKnobAndEdgesBelongToNoControl)
{
    const VirMainCont &tune = control(1);
    page->Par_SetValue(1, 50);
    const QPoint from = centre(tune);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Far outside the knob, still its drag: 60 pixels up from the press.
    mouse(QEvent::MouseMove, from + QPoint(300, -60), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, from + QPoint(300, -60), Qt::NoButton);
    EXPECT_EQ(tune.xValue, 100);
    EXPECT_EQ(nrpns(), (std::vector<Nrpn>{{1024, 100}}));

    const auto left = static_cast<int>(tune.Left);
    const auto top = static_cast<int>(tune.Top);
    const auto right = static_cast<int>(tune.Left + tune.Width);
    const auto bottom = static_cast<int>(tune.Top + tune.Height);
    EXPECT_EQ(page->FindControl(left, top + 5), -1);
    EXPECT_EQ(page->FindControl(left + 5, top), -1);
    EXPECT_EQ(page->FindControl(right, top + 5), -1);
    EXPECT_EQ(page->FindControl(left + 5, bottom), -1);
    EXPECT_EQ(page->FindControl(left + 1, top + 1), 1);
    EXPECT_EQ(page->FindControl(right - 1, bottom - 1), 1);
    EXPECT_EQ(page->FindControl(5, 5), -1);
}

TEST_F(GlobalPage, WheelActsWhereThePointerLastHovered)
{
    // Before any hover the wheel tests (0, 0): no control there.
    EXPECT_FALSE(page->Event_MouseWheel(60, 60, 0, 120));
    EXPECT_TRUE(nrpns().empty());
    const VirMainCont &port = control(4);
    page->Event_MouseMove(static_cast<int>(port.Left + 5), static_cast<int>(port.Top + 5));
    // The wheel event's own position names the Transpose knob; the hover wins.
    page->Event_MouseWheel(60, 60, 0, 120);
    EXPECT_EQ(nrpns(), (std::vector<Nrpn>{{1028, 1}}));
}

TEST_F(GlobalPage, WarningLineClearsItself1500MsAfterTheLatestRefusal)
{
    ManualClock clock;
    const VirMainCont &recv = control(6);
    const auto refuse = [&] {
        EXPECT_FALSE(
            page->Event_MouseDown(static_cast<int>(recv.Left + 5), static_cast<int>(recv.Top + 5)));
    };
    refuse();
    EXPECT_TRUE(page->Stat()->isVisible());
    EXPECT_EQ(page->Stat()->geometry(), QRect(145, 95, 601, 15));
    clock.advance(1000);
    refuse();
    clock.advance(1499);
    EXPECT_TRUE(page->Stat()->isVisible());
    clock.advance(1);
    EXPECT_FALSE(page->Stat()->isVisible());
    // The wheel over the locked control is refused the same way.
    page->Event_MouseMove(static_cast<int>(recv.Left + 5), static_cast<int>(recv.Top + 5));
    EXPECT_FALSE(page->Event_MouseWheel(0, 0, 0, 120));
    EXPECT_TRUE(page->Stat()->isVisible());
    EXPECT_TRUE(nrpns().empty());
}

TEST_F(GlobalPage, DumpFillsThePageAndKeysStayOnIt)
{
    // Before any dump every control shows 0.
    EXPECT_EQ(control(0).xCaption, "-12");
    EXPECT_EQ(control(2).xCaption, "All Channels");
    platform::ByteBuffer dump{0xF0, 0x01, 0x39, 0x0F};
    for (std::uint8_t k = 0; k < 42; ++k)
        dump.push_back(k == 2 ? 5 : k == 14 ? 99 : 1);
    dump.push_back(0xF7);
    {
        Declarations::GONOT = true;
        PGlobals_Module_G6::Main_Dump(dump);
        Declarations::GONOT = false;
    }
    EXPECT_EQ(control(0).xCaption, "-11");
    EXPECT_EQ(control(2).xCaption, "Channel 5");
    EXPECT_EQ(control(14).xValue, 16); // clamped; its text comes from 99
    EXPECT_EQ(control(14).xCaption, "");
    EXPECT_EQ(control(20).xCaption, "2");
    EXPECT_TRUE(nrpns().empty());

    // Typed keys play the computer keyboard's notes and are always taken.
    Key_Piano_Module::octave = 36;
    Key_Piano_Module::MIDIVolume = 100;
    EXPECT_TRUE(page->Event_KeyDown("a"));
    EXPECT_TRUE(page->Event_KeyDown("z"));
    EXPECT_EQ(sentToSynth(), (std::vector<Bytes>{{0x90, 36, 100}}));

    // Unchanged bounds cause no resize; the buffer follows a real one.
    const int resizes = page->resizeCount();
    page->setBounds(page->x(), page->y(), page->width(), page->height());
    EXPECT_EQ(page->resizeCount(), resizes);
    page->setBounds(page->x(), page->y(), 900, 420);
    EXPECT_EQ(page->resizeCount(), resizes + 1);
    EXPECT_EQ(page->BUFF().size(), QSize(900, 420));
}

} // namespace
