#pragma once

#include "AppFixture.h"

#include "banks/NewLibrary_Module.h"
#include "banks/SlotsToWriteAgain.h"
#include "banks/ui/ListBox_ProgLib_Class.h"
#include "banks/ui/ListBox_Prog_Class.h"
#include "controls/ProgramListBox.h"
#include "controls/UlKBut.h"
#include "editor/EditA_Con.h"
#include "editor/EditorPanelHooks.h"
#include "editor/OLEDClass.h"
#include "editor/Section_Class.h"
#include "editor/TopFrame.h"
#include "editor/VoicesCont.h"
#include "midi/OutputPacer.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexMessage.h"
#include "model/ProgramDisplayHooks.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "support/Pointer.h"
#include "support/SimulatedSynth.h"
#include "support/SimulatedSynthPorts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

// The started editor with its panel in the main window's editor place, under the top frame.
class EditorPanelRun : public AppRun
{
protected:
    void TearDown() override
    {
        programDisplayHooks() = ProgramDisplayHooks{};
        AppRun::TearDown();
    }

    // The panel that start-up put into the main window, showing the edit program.
    void showPanel()
    {
        view = VoicesCont::current();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(TopFrame::current(), nullptr);
        sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
        QApplication::processEvents();
    }

    // The MIDI setup window's received-parameter timer, which applies what was received in
    // arrival order (the window itself comes with the MIDI setup).
    void standInForTheParameterTimer()
    {
        midiHooks().startParameterTimer.set(
            [] { QTimer::singleShot(10, [] { MIDI_Module::ParameterTimer_Action(); }); });
    }

    // The editor started on the JACK server with the stand-in on line, past the splash, once
    // the stand-in has answered the editor's first question.
    void startWithTheStandIn(std::unique_ptr<SimulatedSynthPeer> &peer)
    {
        ASSERT_TRUE(server.start()) << server.error();
        peer = std::make_unique<SimulatedSynthPeer>();
        ASSERT_TRUE(peer->open()) << peer->error();
        ASSERT_TRUE(startOnJack(*peer));
        endSplash();
        ASSERT_TRUE(waitUntil([&] { return peer->synth.repliesSent > 0; }, Patience));
    }

    // The child's part of a test that runs the editor as a process of its own: the editor
    // started as main() starts it, in the parent's folder, on the parent's JACK server with the
    // stand-in on line, the output's pause after each SysEx message as given.
    void startAsTheChild(const QString &folder,
                         int sysexPauseMs = OutputPacer::DefaultPauseMilliseconds)
    {
        platform::setPreferencesFolder(folder.toStdString());
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::setSysexPause(sysexPauseMs);
        AppStartup::_WatchEndRequests();
        start();
        EditX::setQuitAction([] { QCoreApplication::exit(Additions_Module::exitStatus()); });
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen());
        endSplash();
        // The stand-in answered: the connection carries both ways.
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
    }

    static UlKVirCont &par(std::int64_t index) { return Q_6_Control_Module::ParV(index); }

    // Clicks a digit of the panel's program section through the window at the point the user
    // clicks, the section scrolled into sight first where it is not, as the user does.
    void clickTheProgramDigit(QWidget &window, int digit)
    {
        EditA_Con &panel = *view->EdPA();
        Section_Class *program = panel.SECTOR_07_prog();
        if (!program->isVisible)
            panel.ArrangeEdit(7);
        ASSERT_TRUE(program->isVisible);
        const UlKVirCont &key = par(2030 + digit);
        const QPoint centre(static_cast<int>(key.Left + key.Width / 2),
                            static_cast<int>(key.Top + key.Height / 2));
        const QPoint inWindow = program->mapTo(&window, centre);
        ASSERT_EQ(window.childAt(inWindow), program) << "the digit is covered by another widget";
        ASSERT_EQ(Pointer::clickAt(window, inWindow), program);
    }

    // Waits for a window the user started a run in (a transfer's) to close by itself;
    // whileWaiting runs at every look. False when it is still open after the limit.
    static bool waitForItToClose(QWidget &window, const std::function<void()> &whileWaiting,
                                 int limitMilliseconds = 120000)
    {
        const QPointer<QWidget> open(&window);
        return waitUntil(
            [&] {
                whileWaiting();
                return !open || !open->isVisible();
            },
            limitMilliseconds);
    }

    // Drags a knob upwards by distance pixels on its section canvas.
    static void dragKnob(Section_Class &section, std::int64_t index, int distance)
    {
        const UlKVirCont &c = par(index);
        const QPoint from(static_cast<int>(c.Left) + static_cast<int>(c.Width / 2),
                          static_cast<int>(c.Top + c.Height / 2));
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), QPointF(section.mapToGlobal(at)), button, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(&section, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= distance; step += 4)
            send(QEvent::MouseMove, from - QPoint(0, step), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from - QPoint(0, distance), Qt::LeftButton, Qt::NoButton);
    }

    // One notch of the wheel over a point of a section canvas (down: towards the user).
    static void wheel(QWidget &section, QPoint at, bool down)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), section.mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&section, &move);
        QWheelEvent event(QPointF(at), QPointF(section.mapToGlobal(at)), QPoint(),
                          QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&section, &event);
    }

    // Programs of the simulated synthesizer's making at those slots of the bank, in the store
    // and in the synthesizer alike, the bank's lists shown again: a slot clicked may be asked of
    // the synthesizer.
    static void holdInBoth(SimulatedSynth &synth, int bank, std::initializer_list<int> inSlots)
    {
        for (const int slot : inSlots) {
            Bytes data = SimulatedSynth::makeProgram(7, slot);
            data[115] = 5; // a category the lists need not mend
            ULK_Program program;
            program.SetData(data);
            Declaration_Module::X_PROG.put(bank, slot, program);
            synth.banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] =
                Declaration_Module::X_PROG(bank, slot).Data;
        }
        NewLibrary_Module::UpdateProgramBanks(bank);
    }

    // The bank manager, opened from the main window's bar.
    static P_BANK &bankManager()
    {
        EXPECT_TRUE(
            MenuDispatch::choose(EditX::existing(), "FilePyx208BankManagerLibrarian", -1, false));
        P_BANK *window = P_BANK::existing();
        EXPECT_NE(window, nullptr);
        QApplication::processEvents();
        return *window;
    }

    // The editor started again, as a returning user on JACK with the stand-in on line: it writes
    // the slot it had still to write back into the synthesizer by itself, and the user's click
    // on the slot in the bank manager shows the program the store holds there, which the
    // stand-in then holds too.
    void startAgainAndClick(SimulatedSynthPeer &peer, int bank, int slot)
    {
        ASSERT_TRUE(startOnJack(peer));
        endSplash();
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, Patience));
        const Bytes kept = Declaration_Module::X_PROG(bank, slot).Data;
        const Bytes &held =
            peer.synth.banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
        ASSERT_TRUE(waitUntil([&] { return held == kept; }, Patience))
            << "the editor wrote the slot back once the synthesizer answered";
        P_BANK &window = bankManagerOn(bank);
        ASSERT_NO_FATAL_FAILURE(clickRow(window, slot == 1 ? 0 : 1));
        const Bytes request = *SysexMessage::request(5, bank, slot);
        peer.clearReceived();
        ASSERT_NO_FATAL_FAILURE(clickRow(window, slot));
        const auto asked = [&] {
            const auto received = peer.received();
            return std::find(received.begin(), received.end(), request) != received.end();
        };
        ASSERT_TRUE(waitUntil([&] { return asked() && Declaration_Module::EVL_EDIT->Data == kept; },
                              Patience))
            << "the click's answer came: asked " << asked() << ", the panel shows it "
            << (Declaration_Module::EVL_EDIT->Data == kept) << ", the synthesizer holds it "
            << (held == kept) << ", the bank shows it "
            << (Declaration_Module::X_PROG(bank, slot).Data == kept) << " [" << nameOf(kept)
            << "] [" << nameOf(Declaration_Module::X_PROG(bank, slot).Data) << "] ["
            << nameOf(Declaration_Module::EVL_EDIT->Data) << "] slot " << slot << " cur "
            << Program_Module::Cur_SBn << ":" << Program_Module::Cur_SPr;
        QTest::qWait(200);
        EXPECT_EQ(held, kept) << "the synthesizer holds the program the store kept";
        EXPECT_EQ(Declaration_Module::X_PROG(bank, slot).Data, kept);
        EXPECT_EQ(Declaration_Module::EVL_EDIT->Data, kept) << "the panel shows it";
        EXPECT_FALSE(SlotsToWriteAgain::listed(bank, slot));
    }

    static std::string nameOf(const Bytes &data)
    {
        ULK_Program program;
        program.SetData(data);
        return program.Name();
    }

    // The bank manager showing the bank, chosen by its bank button.
    static P_BANK &bankManagerOn(int bank)
    {
        P_BANK &window = bankManager();
        Pointer::clickOn(*window.ButB(bank));
        EXPECT_EQ(Program_Module::Cur_SBn, bank);
        return window;
    }

    // The row of a list brought into sight with the wheel where it lies below or above the rows
    // shown, once the window is on the screen and laid out (a busy machine does it late).
    static void bringIntoSight(ProgramListBox &list, int row)
    {
        QWidget &viewport = *list.viewport();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window(), Patience));
        const auto inSight = [&] {
            return viewport.isVisible() && viewport.rect().contains(rowPoint(list, row));
        };
        const auto laidOut = [&] {
            QApplication::processEvents();
            return viewport.isVisible() && viewport.height() >= list.defaultRowHeight();
        };
        ASSERT_TRUE(waitUntil(laidOut, Patience)) << "the list is laid out";
        for (int notch = 0; notch < 2 * ProgramStore::ProgramsPerBank && !inSight(); ++notch) {
            const QPoint middle = viewport.rect().center();
            QWheelEvent turn(QPointF(middle), QPointF(viewport.mapToGlobal(middle)), QPoint(),
                             QPoint(0, rowPoint(list, row).y() < 0 ? 120 : -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&viewport, &turn);
        }
    }

    // The user clicks the row of the bank manager's list of programs, brought into sight.
    static void clickRow(P_BANK &window, int row)
    {
        ProgramListBox &list = *window.PrgGrid();
        QWidget &viewport = *list.viewport();
        ASSERT_NO_FATAL_FAILURE(bringIntoSight(list, row));
        QWidget *hit =
            Pointer::clickAt(*list.window(), viewport.mapTo(list.window(), rowPoint(list, row)));
        ASSERT_EQ(hit, &viewport) << "the row is in sight: row " << row << " at "
                                  << rowPoint(list, row).y() << " in a viewport "
                                  << viewport.width() << "x" << viewport.height() << ", reached "
                                  << (hit ? hit->metaObject()->className() : "nothing");
        ASSERT_EQ(list.ListIndex(), row);
    }

    // What was picked up, carried over the point of the widget and let go there.
    static void dropOn(QWidget &target, QPoint at, const QMimeData &item)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, &item, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &item, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &item, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&target, &drop);
    }

    // The point of a list's viewport where it draws the row.
    static QPoint rowPoint(ProgramListBox &list, int row)
    {
        const int pitch = list.defaultRowHeight();
        return {20, row * pitch - list.verticalScrollBar()->value() + pitch / 2};
    }

    // The user clicks the row, picks it up and lets it go over a row of the target list.
    // afterTheClick waits for what the click started.
    static void dragRowOnto(
        ProgramListBox &from, int row, ProgramListBox &to, int targetRow,
        const std::function<void()> &afterTheClick = [] {})
    {
        Pointer::clickAt(*from.window(),
                         from.viewport()->mapTo(from.window(), rowPoint(from, row)));
        ASSERT_EQ(from.ListIndex(), row);
        afterTheClick();
        const std::unique_ptr<QMimeData> item = from.dragItemForRow(row);
        ASSERT_NE(item, nullptr);
        dropOn(*to.viewport(), rowPoint(to, targetRow), *item);
    }

    // Ctrl+W in the main window brought to the front: the write dialog, once it shows (none where
    // it does not come).
    static writesnd *writeDialogByTheKeys()
    {
        EditX &main = *EditX::existing();
        EXPECT_TRUE(Pointer::comeBackTo(main));
        QTest::keyClick(&main, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(waitUntil(
            [] { return writesnd::existing() && writesnd::existing()->isVisible(); }, Patience))
            << "the write dialog came";
        return writesnd::existing();
    }

    // The bank manager on the bank, wide enough for the library beside it, whose category shown
    // holds that many programs of its own ("Library 0" on), none of them in the bank.
    static P_BANK &bankManagerWithALibrary(int bank, int programs)
    {
        P_BANK &window = bankManagerOn(bank);
        Library_Class &library = *NewLibrary_Module::PLIB;
        EXPECT_EQ(library.getCatSize(0), 0);
        for (int n = 0; n < programs; ++n) {
            ULK_Program record;
            record.SetData(SimulatedSynth::makeProgram(9, n));
            record.SetNameA("Library " + std::to_string(n));
            library.AddItem(record.Data, 0);
        }
        library.Current_Cat = 0;
        window.DISPLAY_CATS();
        window.resize(1400, window.height());
        QApplication::processEvents();
        return window;
    }
    static Bytes libraryProgram(int row) { return NewLibrary_Module::PLIB->getItem(row, 0); }

    // A click on the row of a list, through its window, with the keys held.
    static void clickListRow(ProgramListBox &list, int row, Qt::KeyboardModifiers keys)
    {
        ASSERT_NO_FATAL_FAILURE(bringIntoSight(list, row));
        QWidget &viewport = *list.viewport();
        QWidget *hit =
            Pointer::clickAt(*list.window(), viewport.mapTo(list.window(), rowPoint(list, row)),
                             Qt::LeftButton, keys);
        ASSERT_EQ(hit, &viewport) << "the click on row " << row << " reached "
                                  << (hit ? hit->metaObject()->className() : "nothing");
        ASSERT_TRUE(list.Selected(row));
    }

    // The library's rows from the first to the last picked up (a click, a Shift-click) and let go
    // over the slot's row of the bank's list; several are written by a program spool that runs
    // without a window, the question answered Yes.
    static void dropTheLibraryOn(P_BANK &window, int fromRow, int toRow, int slot)
    {
        ProgramListBox &library = *window.LibGrid();
        ASSERT_NO_FATAL_FAILURE(clickListRow(library, fromRow, Qt::NoModifier));
        if (toRow != fromRow) {
            ASSERT_NO_FATAL_FAILURE(clickListRow(library, toRow, Qt::ShiftModifier));
        }
        const std::unique_ptr<QMimeData> item = library.dragItemForRow(toRow);
        ASSERT_NE(item, nullptr);
        ProgramListBox &list = *window.PrgGrid();
        ASSERT_NO_FATAL_FAILURE(bringIntoSight(list, slot));
        const QPoint at = rowPoint(list, slot);
        ASSERT_TRUE(Pointer::reaches(*list.window(), list.viewport()->mapTo(list.window(), at)))
            << "a modal window holds the bank manager back";
        dropOn(*list.viewport(), at, *item);
    }

    VoicesCont *view = nullptr;
};
