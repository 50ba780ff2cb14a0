/*
 * Drives the patch maker window, its program selectors, knobs and locks against a thousand
 * synthetic programs. A fixture replaces the MIDI, undo-menu and popup hooks with recorders, so a
 * choice can be followed from the selector into the edit program, the undo history, the caption
 * and finally the outgoing message. The edit program, parameter table and undo history are global
 * state shared with the window, so setup rebuilds what a test needs and teardown takes the window
 * down before the hooks. Time runs on a manual clock where a test looks at the 200 ms between a
 * choice and its send.
 */
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "controls/UlKBut.h"
#include "editor/OLEDClass.h"
#include "files/Pref_Module.h"
#include "generators/patchmaker/ui/GroupPrgClass.h"
#include "generators/patchmaker/ui/PM_lock_Class.h"
#include "generators/patchmaker/ui/PatchMaker.h"
#include "generators/patchmaker/ui/Single_Class.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/PopUpMenu.h"
#include "support/ManualClock.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Bytes = platform::ByteBuffer;

// Every hook installed in SetUp captures this object, so none of them may outlive it. TearDown
// replaces them all before the members go.
class PatchMakerWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The parameter table is global to the process, so another suite may already have loaded
        // it; the guard keeps it from being loaded a second time.
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
    }
    void SetUp() override
    {
        // A fatal check, because an invalid temporary folder must not become the preferences
        // folder in the next line.
        ASSERT_TRUE(dir.isValid());
        platform::setPreferencesFolder(dir.path().toStdString());
        // Fills all ten banks, so every number from 0 to 999 on a selector has a record with data
        // behind it.
        for (int bank = 0; bank < 10; ++bank)
            for (int program = 0; program < 100; ++program) {
                ULK_Program record;
                record.SetData(SimulatedSynth::makeProgram(bank, program));
                Declaration_Module::X_PROG.put(bank, program, record);
            }
        Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->SetData(Bytes(ULK_Program::Size, 1));
        Declaration_Module::EVL_EDIT->SetNameA("Edit Sound");
        // Taken after the name is set, so a comparison with it covers the name bytes as well as
        // the ones filled with 1.
        original = Declaration_Module::EVL_EDIT->Data;
        // The history is global; without this the undo counts below would include steps from an
        // earlier test.
        newUpdateModule::UNDO_PARAM.reset();
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        // Stores the message and, next to it, the edit program as it stands during the send. The
        // copy matters where the program changes again straight afterwards, as with a locked
        // arpeggiator.
        TransferLink::services().sendSysex.set([this](const Bytes &message) {
            messages.push_back(message);
            sent.push_back(Declaration_Module::EVL_EDIT->Data);
            return true;
        });
        TransferLink::services().sendControlChange.set([this](int, int number, int value) {
            controls.push_back({number, value});
        });
        newUpdateModule::undoMenu().setUndoText.set(
            [this](const std::string &text) { undoText = text; });
    }
    void TearDown() override
    {
        // The window goes first, while the hooks it may call and the members they write to still
        // exist. A test that already closed its window leaves a null pointer here, which delete
        // accepts.
        delete PatchMaker::existing();
        TransferLink::services() = TransferLink::Services{};
        newUpdateModule::undoMenu() = newUpdateModule::UndoMenuHooks{};
        platform::popUpMenuHook().reset();
        newUpdateModule::UNDO_PARAM.reset();
        NewLibrary_Module::PLIB.reset();
        KVL_MIDI_Module::WRITE_ADD_toWRITE = false;
        platform::setPreferencesFolder({});
    }

    // Chooses a program on a selector as the menu does.
    static void choose(GroupPrgClass &selector, std::int64_t number)
    {
        // Answers the menu in place of the user: 742 takes child 7 of the root, then child 42 of
        // that bank. The number must lie between 0 and 999, since neither index is checked. The
        // returned item belongs to the menu handed in, not to the hook.
        platform::popUpMenuHook().set([number](const platform::MenuItem &root) {
            return &root.children[static_cast<std::size_t>(number / 100)]
                        .children[static_cast<std::size_t>(number % 100)];
        });
        selector.PopUp_gMenu();
        platform::popUpMenuHook().reset();
    }
    // The bytes of copy group g.
    static std::vector<std::size_t> groupBytes(std::int64_t group)
    {
        // Offsets come out in ascending order because the scan follows the program bytes, with the
        // parameter index doubling as the byte offset. A group without parameters gives an empty
        // list.
        std::vector<std::size_t> bytes;
        for (std::size_t i = 0; i < ULK_Program::Size; ++i)
            if (Q_6_Control_Module::ParV(static_cast<std::int64_t>(i)).Group == group)
                bytes.push_back(i);
        return bytes;
    }

    QTemporaryDir dir;
    // The edit program as it was before the test touched it; the reference for bytes a choice must
    // leave alone and for the state an undo restores.
    Bytes original;
    std::vector<Bytes> messages;
    // Runs parallel to messages: the entry at an index is the edit program at the moment the
    // message with that index went out.
    std::vector<Bytes> sent;
    std::vector<std::pair<int, int>> controls;
    std::string undoText;
};

TEST_F(PatchMakerWindow, AVoiceChoiceSetsEveryRowAndIsSentOnceAfterTwoHundredMilliseconds)
{
    // Nothing elapses until advance is called, so 199 and 200 milliseconds can be told apart
    // without waiting.
    ManualClock clock;
    PatchMaker &window = PatchMaker::instance();
    EXPECT_EQ(&PatchMaker::instance(), &window);
    window.ShowMe();
    EXPECT_TRUE(window.StatH()->isVisible());
    Declaration_Module::X_PROG(7, 42).SetCat(3);
    choose(*window.GroupPrgA(0), 742);
    // Selector 0 stands for the whole voice, so a choice on it has to carry the other selectors
    // along to the same bank and program.
    for (int i = 0; i < PatchMaker::Selectors; ++i) {
        EXPECT_EQ(window.GroupPrgA(i)->gBank, 7);
        EXPECT_EQ(window.GroupPrgA(i)->gProg, 42);
    }
    Bytes expected = Declaration_Module::X_PROG(7, 42).Data;
    // Bytes 116 to 135 are not taken from the chosen voice. The end of the range is exclusive, so
    // twenty bytes keep what the edit program had before.
    std::copy(original.begin() + 116, original.begin() + 136, expected.begin() + 116);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, expected);
    EXPECT_EQ(window.Stat_Caption,
              "Replace with Voice  form: F- 742 " + Declaration_Module::X_PROG(7, 42).trimName());
    // One snapshot for the whole choice, before it changed anything.
    ASSERT_EQ(newUpdateModule::undoHistory().undoCount(), 1u);
    EXPECT_EQ(newUpdateModule::undoHistory().Description[0], "Patch Maker");
    // The snapshot is compared with the bytes from before the choice; one taken after the copy
    // would make the undo at the end of this test restore nothing.
    EXPECT_EQ(Bytes(newUpdateModule::undoHistory().DATA_U.begin(),
                    newUpdateModule::undoHistory().DATA_U.end()),
              original);

    // 199 + 1 reaches the 200 ms exactly, which pins the delay from both sides.
    clock.advance(199);
    EXPECT_TRUE(sent.empty());
    clock.advance(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], expected);
    EXPECT_EQ(messages[0][3], 0x03);
    EXPECT_FALSE(window.StatH()->isVisible());
    EXPECT_EQ(undoText, "Undo Patch Maker");
    // The timer fires once per choice and does not repeat: a further second adds no message.
    clock.advance(1000);
    EXPECT_EQ(sent.size(), 1u);
    newUpdateModule::undoHistory().Function_Undo();
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, original);
}

// Closed before the 200 ms are up, by its CLOSE button or the window's close box, the window
// still sends the change it holds: the synthesizer and the panel get what the edit program and
// the undo history already have. Nothing is sent twice.
TEST_F(PatchMakerWindow, ClosingWithinTwoHundredMillisecondsOfAChoiceStillSendsIt)
{
    ManualClock clock;
    // Two ways out of the window, each run against a newly created one because the wait at the end
    // of the loop lets the previous one be destroyed.
    const std::function<void(PatchMaker &)> closers[] = {
        [](PatchMaker &window) { Pointer::clickOn(*window.ButF(0), QPoint(5, 5)); },
        [](PatchMaker &window) { window.close(); },
    };
    for (const auto &close : closers) {
        // The first pass leaves program 456 in the edit program's group. Without the reset the
        // second pass would choose the same bytes again, and the check that something changed
        // would fail.
        Declaration_Module::EVL_EDIT->SetData(original);
        sent.clear();
        PatchMaker &window = PatchMaker::instance();
        window.ShowMe();
        choose(*window.GroupPrgA(3), 456);
        const Bytes chosen = Declaration_Module::EVL_EDIT->Data;
        ASSERT_NE(chosen, original);
        // 120 of the 200 milliseconds: the change is in the edit program but still waits to be
        // sent.
        clock.advance(120);
        EXPECT_TRUE(sent.empty());
        close(window);
        // The clock has not moved since the close, so the send must have happened inside the close
        // itself and not in a timer.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], chosen);
        EXPECT_EQ(messages.back()[3], 0x03) << "an edit-buffer dump";
        EXPECT_EQ(undoText, "Undo Patch Maker");
        // The window is destroyed some time after it closes. Until then instance() could hand the
        // dying window to the next pass.
        ASSERT_TRUE(QTest::qWaitFor([] { return PatchMaker::existing() == nullptr; }, 2000));
        // Runs well past the original deadline at 200 ms, to show that the timer of the closed
        // window brings no second message.
        clock.advance(1000);
        EXPECT_EQ(sent.size(), 1u);
    }
    // Closed with nothing pending, it sends nothing.
    sent.clear();
    PatchMaker::instance().ShowMe();
    PatchMaker::instance().close();
    EXPECT_TRUE(sent.empty());
}

TEST_F(PatchMakerWindow, AGroupChoiceReplacesOnlyItsGroup)
{
    ManualClock clock;
    PatchMaker &window = PatchMaker::instance();
    // Starts at 1 because selector 0 replaces the whole voice and has no single group to compare.
    for (int g = 1; g < PatchMaker::Selectors; ++g) {
        SCOPED_TRACE(g);
        // Each round starts from the same bytes; otherwise the groups copied in earlier rounds
        // would count as changes outside the current one.
        Declaration_Module::EVL_EDIT->SetData(original);
        GroupPrgClass &selector = *window.GroupPrgA(g);
        EXPECT_EQ(selector.GroupType, g);
        EXPECT_EQ(window.GrpLab(g)->text().toStdString(), Q_6_Control_Module::GrpName(g));
        choose(selector, 123);
        const Bytes &source = Declaration_Module::X_PROG(1, 23).Data;
        const std::vector<std::size_t> members = groupBytes(g);
        // With an empty group the byte loop would only show that nothing changed, so the round
        // stops here.
        ASSERT_FALSE(members.empty());
        for (std::size_t i = 0; i < ULK_Program::Size; ++i) {
            const bool member = std::find(members.begin(), members.end(), i) != members.end();
            // Bytes of the group must equal program 123 and the others the original. A failure is
            // added by hand so that the report names the byte offset.
            if (Declaration_Module::EVL_EDIT->Data[i] != (member ? source[i] : original[i]))
                ADD_FAILURE() << "byte " << i;
        }
        std::string lower = Q_6_Control_Module::GrpName(g);
        // The caption uses the group name in lower case. The character goes through unsigned char
        // because tolower is undefined for negative values other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_EQ(window.Stat_Caption, "Replace " + lower +
                                           " group  with parameters from  U- 123 " +
                                           Declaration_Module::X_PROG(1, 23).trimName());
    }
    // Selector 19 carries the sequencer's play and record switches.
    EXPECT_EQ(groupBytes(19), (std::vector<std::size_t>{105, 106}));
    EXPECT_EQ(window.GroupPrgA(5)->GroupType, 5);
    // Nineteen quick choices: one send carrying the last state.
    clock.advance(200);
    // The clock stood still during the loop, so all the choices fall into one waiting period. What
    // goes out is the edit program at the end of it, not a queue of states.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Declaration_Module::EVL_EDIT->Data);
    // Sending is merged but undo is not: each of the choices on selectors 1 to 19 left its own
    // step.
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), 19u);
    // The program a selector already shows, chosen again, still replaces and sends.
    Declaration_Module::EVL_EDIT->Data[40] = 3;
    // Byte 40 was altered by hand just before, so a selector that ignored an unchanged number
    // would leave the 3 in place.
    choose(*window.GroupPrgA(12), 123);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data[40], Declaration_Module::X_PROG(1, 23).Data[40]);
    clock.advance(200);
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(PatchMakerWindow, HoverTextsNameWhatAChoiceWouldReplace)
{
    PatchMaker &window = PatchMaker::instance();
    // A new window's selectors stand on bank 0, program 0, which is why both captions below end in
    // 000 and this name.
    const std::string name = Declaration_Module::X_PROG(0, 0).trimName();
    // The signal is emitted directly, which tests the window's reaction without a real pointer.
    // The selector's own enter and leave events are tested on a separate selector further down.
    emit window.GroupPrgA(0)->MouseEnter();
    EXPECT_EQ(window.Stat_Caption, "Replace current Voice with the Voice form: U- 000 " + name);
    emit window.GroupPrgA(5)->MouseEnter();
    EXPECT_EQ(window.Stat_Caption,
              "Replace noise / distortion group with paramers from voice A U- 000 " + name);
    emit window.GroupPrgA(5)->MouseExit();
    EXPECT_EQ(window.Stat_Caption, "");
    EXPECT_EQ(window.StatPic.size(), QSize(624, 14));
}

TEST_F(PatchMakerWindow, ButtonsWriteAddToTheLibraryAndClose)
{
    PatchMaker &window = PatchMaker::instance();
    EXPECT_EQ(window.ButF(0)->Caption, "CLOSE");
    EXPECT_EQ(window.ButF(1)->Caption, "WRITE");
    EXPECT_EQ(window.ButF(2)->Caption, "ADD TO LIBRARY");
    // 40 is not kept as a category: adding files the sound under category 0 and writes that 0 back
    // into the edit program.
    Declaration_Module::EVL_EDIT->Data[ULK_Program::CategoryOffset] = 40;
    window.ButF(2)->Clicked();
    EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(0), 1);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data[ULK_Program::CategoryOffset], 0);
    // Category 9 is accepted as it is, so the library entry must equal the edit program byte for
    // byte.
    Declaration_Module::EVL_EDIT->SetCat(9);
    window.ButF(2)->Clicked();
    EXPECT_EQ(NewLibrary_Module::PLIB->getCatSize(9), 1);
    EXPECT_EQ(NewLibrary_Module::PLIB->getItem(0, 9), Declaration_Module::EVL_EDIT->Data);

    window.ButF(1)->Clicked();
    // WRITE leaves a flag set for the MIDI side as well as sending a message. The flag is global,
    // which is why TearDown clears it.
    EXPECT_TRUE(KVL_MIDI_Module::WRITE_ADD_toWRITE);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), (Bytes{0xF0, 0x01, 0x39, 0x06, 0xF7}));

    window.show();
    window.ButF(0)->Clicked();
    QApplication::processEvents();
    // processEvents alone does not carry out a deferred delete posted at this loop level, so the
    // event is delivered explicitly before the check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PatchMaker::existing(), nullptr);
}

TEST_F(PatchMakerWindow, ActivationShowsTheEditProgramAndSetsTheHiddenKnobs)
{
    PatchMaker &window = PatchMaker::instance();
    EXPECT_EQ(window.OLED()->pos(), QPoint(96, 10));
    // Visibility is asked relative to the window, so the answers do not depend on the window being
    // shown.
    EXPECT_FALSE(window.VOLX()->isVisibleTo(&window));
    EXPECT_FALSE(window.ARPX()->isVisibleTo(&window));
    EXPECT_FALSE(window.BPMX()->isVisibleTo(&window));
    EXPECT_TRUE(window.SEQ()->isVisibleTo(&window));
    // This control is not hidden like the three knobs but lies wholly above the window's top edge,
    // so it counts as visible while nothing of it is seen.
    EXPECT_LT(window.SEQ()->geometry().bottom(), 0);
    for (PM_lock_Class *lock : {window.VOLX_L(), window.ARPX_L(), window.BPMX_L()}) {
        EXPECT_FALSE(lock->ON());
        EXPECT_FALSE(lock->isVisibleTo(&window));
    }
    // The values go into the parameter table before the activation, because the activation is what
    // carries them to the knobs: 34 to VOLX and 98 to BPMX.
    Q_6_Control_Module::ParV(34).setValueNS(99);
    Q_6_Control_Module::ParV(98).setValueNS(140);
    window.Event_Activate();
    EXPECT_EQ(window.OLED()->CurSndT.toStdString(), "Edit Sound");
    EXPECT_EQ(window.OLED()->CurSndN, "");
    EXPECT_EQ(window.VOLX()->XarV->xValue, 99);
    EXPECT_EQ(window.BPMX()->XarV->xValue, 140);
    EXPECT_EQ(window.BPMX()->XarV->Min, 30);
}

TEST_F(PatchMakerWindow, ALockedArpeggiatorIsSwitchedBackAfterTheSend)
{
    ManualClock clock;
    PatchMaker &window = PatchMaker::instance();
    // The table and the edit program both start at 1 while the source program holds 0, so the
    // choice really turns the switch off and there is something to restore.
    Q_6_Control_Module::ParV(102).setValueNS(1);
    Declaration_Module::EVL_EDIT->Data[102] = 1;
    Declaration_Module::X_PROG(2, 2).Data[102] = 0;
    window.ARPX_L()->setON(true);
    // 202 is bank 2, program 2, the record prepared above, and selector 17 is the one whose group
    // includes byte 102.
    choose(*window.GroupPrgA(17), 202);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data[102], 0);
    // Counted after the choice, so its own step is already included and an extra one from the
    // restoring would show.
    const std::size_t undoBefore = newUpdateModule::undoHistory().undoCount();
    clock.advance(200);
    ASSERT_EQ(sent.size(), 1u);
    // The copy made during the send still has the 0. The 1 comes back only afterwards, so the
    // order is send first, then restore.
    EXPECT_EQ(sent[0][102], 0);
    // The switch goes back to what it was, within the choice's one undo step.
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data[102], 1);
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), undoBefore);
}

TEST_F(PatchMakerWindow, SelectorsStepAcrossBanksAndStopAtTheEnds)
{
    GroupPrgClass selector;
    QSignalSpy changed(&selector, &GroupPrgClass::Changed);
    const struct
    {
        std::int64_t bank, program;
        // The letter follows the bank, U for 0 to 4 and F for 5 to 9, and the number is the bank
        // times 100 plus the program.
        const char *text;
    } texts[] = {{0, 0, "U- 000"}, {4, 99, "U- 499"}, {5, 0, "F- 500"}, {9, 99, "F- 999"}};
    for (const auto &t : texts) {
        selector.SelectItem(t.bank, t.program);
        EXPECT_EQ(selector.get_BankProg(), t.text);
    }
    EXPECT_EQ(changed.count(), 4);
    // Down at the last program: nothing.
    EXPECT_TRUE(selector.Event_MouseWheel(0, 0, 0, 120));
    EXPECT_EQ(changed.count(), 4);
    selector.SelectItem(0, 99);
    // A positive step from 099 carries into the next bank and gives 100; the negative one below
    // returns to 099.
    selector.Event_MouseWheel(0, 0, 0, 120);
    EXPECT_EQ(selector.gBank, 1);
    EXPECT_EQ(selector.gProg, 0);
    selector.Event_MouseWheel(0, 0, 0, -120);
    EXPECT_EQ(selector.gBank, 0);
    EXPECT_EQ(selector.gProg, 99);
    // Four selections in the loop, one to 099 and the two wheel steps make seven.
    EXPECT_EQ(changed.count(), 7);
    selector.SelectItem(0, 0);
    selector.Event_MouseWheel(0, 0, 0, -120);
    // A turn passed in the third argument is taken too, but moves nothing. Only the selection of
    // 000 raised the count to eight.
    EXPECT_TRUE(selector.Event_MouseWheel(0, 0, 120, 0));
    EXPECT_EQ(changed.count(), 8);
    // The same program again still notifies.
    selector.SelectItem(0, 0);
    EXPECT_EQ(changed.count(), 9);

    // The real wheel: toward the user steps forward, away steps back, and the turn is taken;
    // the pointer coming and going is reported.
    selector.SelectItem(3, 50);
    // Qt's delta has the opposite sign to the step given to Event_MouseWheel: -120 goes from 350
    // to 351 and +120 back again.
    for (const auto &[delta, program] : {std::pair{-120, 51}, std::pair{120, 50}}) {
        QWheelEvent wheel(QPointF(5, 5), selector.mapToGlobal(QPointF(5, 5)), {}, {0, delta},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&selector, &wheel);
        EXPECT_TRUE(wheel.isAccepted());
        EXPECT_EQ(selector.gProg, program);
    }
    QSignalSpy entered(&selector, &GroupPrgClass::MouseEnter);
    QSignalSpy left(&selector, &GroupPrgClass::MouseExit);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), selector.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&selector, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&selector, &leave);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
    selector.SelectItem(0, 0);
    changed.clear();

    // The menu: ten banks of a hundred, names trimmed; a dismissal does nothing.
    std::vector<std::string> seen;
    platform::popUpMenuHook().set(
        [&](const platform::MenuItem &root) -> const platform::MenuItem * {
            // Returning null from this hook is the dismissal, so the texts can be read without
            // anything being chosen.
            seen.push_back(root.children[7].text);
            seen.push_back(root.children[7].children[42].text);
            return nullptr;
        });
    Pointer::clickOn(selector, Qt::RightButton);
    EXPECT_EQ(changed.count(), 0);
    // Two entries mean the hook ran exactly once for the click.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Bank F7 ");
    EXPECT_EQ(seen[1], "742  " + Declaration_Module::X_PROG(7, 42).trimName());
    choose(selector, 742);
    EXPECT_EQ(selector.gBank, 7);
    EXPECT_EQ(selector.gProg, 42);
    EXPECT_EQ(changed.count(), 1);
    selector.gLayer = -1;
    EXPECT_EQ(selector.get_LayerName(), "B");
}

TEST_F(PatchMakerWindow, KnobsAndLocks)
{
    Single_Class knob;
    knob.resize(68, 73);
    // A knob of its own for parameter 34 with the range 0 to 127, drawn 20 pixels below the top of
    // the widget.
    knob.InitializeMe(34, 10, "Prog Volume", 0, 20, 68, 68, 0, 127, 3, 0, 62);
    // 200 is cut to the upper limit, and this setter only changes what the knob holds: no control
    // change goes out.
    knob.Par_SetValueNS(0, 200);
    EXPECT_EQ(knob.XarV->xValue, 127);
    EXPECT_TRUE(controls.empty());

    const std::size_t undoBefore = newUpdateModule::undoHistory().undoCount();
    // The other setter writes to the edit program and leaves one undo step, without moving the
    // knob.
    knob.Par_SetValueWS(0, 55);
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data[34], 55);
    EXPECT_EQ(newUpdateModule::undoHistory().undoCount(), undoBefore + 1);
    // The knob shows its own value until the next re-sync.
    EXPECT_EQ(knob.XarV->xValue, 127);

    Single_Class sequencer;
    sequencer.resize(65, 48);
    sequencer.InitializeMe(105, 13, "Sequencer", 0, 0, 65, 48, 0, 1, 101, 12, 331);
    QSignalSpy changed(&sequencer, &Single_Class::Changed);
    Declaration_Module::EVL_EDIT->Data[105] = 0;
    Q_6_Control_Module::ParV(105).setValueNS(0);
    sequencer.Par_SetValueNS(0, 0);
    // A switch press is not kept: no drag or release follows.
    EXPECT_FALSE(sequencer.Event_MouseDown(10, 10));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(sequencer.Event_MouseWheel(0, 0, 0, 120));
    EXPECT_EQ(changed.count(), 1);

    // Worked with the mouse: a drag up raises the parameter pixel by pixel from the value the
    // knob shows, and the wheel steps it both ways.
    const auto savedPreferences = Pref_Module::Pref_Control;
    Pref_Module::Pref_Control[Pref_Module::WheelStep] = 1;
    Pref_Module::Pref_Control[Pref_Module::KnobDragMode] = 1; // linear, vertical
    Q_6_Control_Module::ParV(34).setValueNS(40);
    knob.Par_SetValueNS(0, 40);
    knob.show();
    QSignalSpy knobChanged(&knob, &Single_Class::Changed);
    // The face is 68 pixels square and starts at y 20, so its centre lies at 34, 54.
    const QPoint centre(34, 20 + 34);
    QTest::mousePress(&knob, Qt::LeftButton, {}, centre);
    // Built by hand so that the move carries the held left button, which makes it a drag and not a
    // hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre - QPoint(0, 5)),
                     knob.mapToGlobal(QPointF(centre - QPoint(0, 5))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&knob, &move);
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, centre - QPoint(0, 5));
    // Five pixels up from 40 gives 45.
    EXPECT_EQ(Declaration_Module::EVL_EDIT->Data[34], 45);
    EXPECT_EQ(knobChanged.count(), 3) << "press, drag and release";
    for (const auto &[delta, step] : {std::pair{-120, 1}, std::pair{120, -1}}) {
        // Read before the turn, because the step starts from the value the knob shows and not from
        // the edit program, and the two can differ.
        const std::int64_t shown = knob.XarV->xValue;
        QWheelEvent wheel(QPointF(centre), knob.mapToGlobal(QPointF(centre)), {}, {0, delta},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&knob, &wheel);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data[34], shown + step);
    }
    EXPECT_EQ(knobChanged.count(), 3) << "a wheel step is never reported as consumed";
    Pref_Module::Pref_Control = savedPreferences;

    PM_lock_Class lock;
    EXPECT_FALSE(lock.ON());
    Pointer::clickOn(lock, QPoint(1, 11));
    EXPECT_TRUE(lock.ON());
    Pointer::clickOn(lock);
    EXPECT_FALSE(lock.ON());
    Pointer::clickOn(lock, Qt::MiddleButton);
    EXPECT_FALSE(lock.ON()) << "the middle button works no drawn control";
    // Setting a state it already has must leave the lock off; a setter that toggled would turn it
    // on.
    lock.setON(false);
    EXPECT_FALSE(lock.ON());
}

} // namespace
