/*
 * Gives the panel tests a known starting state and the tools to act on it. SetUp resets the global
 * parameter table, programs, preferences and layout, and TearDown detaches hooks and folders
 * again. A test makes a section, sends it synthetic Qt events or changes a control directly, and
 * then checks three places: the control itself, the edit program, and the record of what reached
 * the in-process synthesizer. Since nearly all of this state is global, a test that changes
 * something not reset here has to restore it itself.
 */
#pragma once

#include "editor/EditorPanelHooks.h"
#include "editor/Graph_Module.h"
#include "editor/Group_Voice_Module.h"
#include "editor/PanelSections.h"
#include "editor/Section_Class.h"
#include "files/Pref_Module.h"
#include "midi/Declarations.h"
#include "midi/InProcessMidiBackend.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ProgramDisplayHooks.h"
#include "model/Q6_Scale_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/newUpdateModule.h"
#include "platform/core/Folders.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/Pictures.h"
#include "support/SynthOutput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The panel over a built parameter table, an edit program of zeros, a full program store and
// the MIDI module sending to an in-process "Synth" port, whose record shows what left.
class PanelFixture : public ::testing::Test
{
protected:
    using Bytes = platform::ByteBuffer;

    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        // The table is built once per process and shared by the tests, which is why the values
        // have to be reset each time.
        if (!Q_6_Control_Module::isLoaded())
            Q_6_Control_Module::Load_G6_Parameters();
        resetValues();

        synth.open();
        programDisplayHooks() = ProgramDisplayHooks{};

        Declaration_Module::X_PROG.clear();
        for (int bank = 0; bank < 10; ++bank)
            for (int program = 0; program < 100; ++program) {
                // A new object for each of the 10 * 100 places, each with 1024 zero bytes.
                ULK_Program empty;
                empty.SetData(Bytes(1024, 0));
                Declaration_Module::X_PROG.put(bank, program, empty);
            }
        Declaration_Module::EVL_EDIT = std::make_unique<ULK_Program>();
        Declaration_Module::EVL_EDIT->SetData(Bytes(1024, 0));
        // Steps recorded by an earlier test must go, since the undo test expects a count of
        // exactly 1.
        newUpdateModule::UNDO_PARAM.reset();
        newUpdateModule::undoHistory();
        for (auto &copy : Q6_Select_Module::Copy_Group)
            copy.reset();
        Q6_Select_Module::Copy_OK_GRP.fill(false);

        // Entry 0 is the wheel direction, 1 or -1. Entry 1 is the knob motion: 0 follows the
        // angle, 1 vertical travel, 2 vertical plus horizontal travel; the mouse tests change
        // both.
        Pref_Module::Pref_Control[0] = 1;
        Pref_Module::Pref_Control[1] = 1;
        PanelSections::installPanelHooks();
        EditorPanelHooks::installParameterRoad();

        // The flag comes before set_Surface, which reads it. The top frame's sizes are filled in
        // separately because the layouts do not write those rectangles.
        Group_Voice_Module::is_HOR = true;
        Graph_Module::set_Surface();
        setTopFrameRectangles();
        Q6_Scale_Module::reset_OBX(1.0f);
    }

    void TearDown() override
    {
        // Menu answers may hold references to a test's local variables, so the hook must not
        // outlive the test.
        platform::popUpMenuHook().reset();
        // A test that watched the Edit menu's texts leaves no hook into its own frame.
        newUpdateModule::undoMenu() = newUpdateModule::UndoMenuHooks{};
        programDisplayHooks() = ProgramDisplayHooks{};
        synth.close();
        // Done while m_folder still exists; the folder is deleted with the fixture afterwards.
        platform::setPreferencesFolder({});
    }

    // Every control back at 0 (inside its range), visible as built, at rest.
    static void resetValues()
    {
        // Not every slot has an entry; findEntry gives null for the gaps.
        for (std::int64_t index = 0; index <= Q_6_Control_Module::LastSlot; ++index)
            if (UlKVirCont *c = Q_6_Control_Module::findEntry(index)) {
                c->setValueNS(0);
                // chValue is the value asked for and xValue the current one. Making them equal
                // leaves no pending change that a later Send_Change would send.
                c->chValue = c->xValue;
                c->DownOn = c->DragOn = false;
            }
        // 55 and 61 share one place in effect A, 56 and 62 one in effect B, and the effect
        // captions decide which of the two shows. The pairs start with the first of each visible.
        for (const std::int64_t index : {55, 56})
            Q_6_Control_Module::ParV(index).Visible = true;
        for (const std::int64_t index : {61, 62})
            Q_6_Control_Module::ParV(index).Visible = false;
    }

    // The top frame writes these when it opens; its sections are drawn from their pictures.
    static void setTopFrameRectangles()
    {
        for (const int section : {1, 10, 12, 13}) {
            const QPixmap &picture =
                platform::Pictures::get(QStringLiteral("section_%1").arg(section));
            Group_Voice_Module::GR_W[static_cast<std::size_t>(section)] =
                static_cast<float>(picture.width());
            Group_Voice_Module::GR_H[static_cast<std::size_t>(section)] =
                static_cast<float>(picture.height());
        }
    }

    // A section as a container would set it up: scaled, placed and shown.
    std::unique_ptr<Section_Class> makeSection(std::int64_t type)
    {
        // These are the same four sections that setTopFrameRectangles fills in; a change to one
        // list must be made in the other.
        const bool topFrame = type == 1 || type == 10 || type == 12 || type == 13;
        auto section = std::make_unique<Section_Class>(type);
        section->Scale_Sector(topFrame ? 0.75f : 1.0f);
        section->setPosition(0, 0);
        section->ShowMe();
        return section;
    }

    // Centre of a control's box on its section canvas.
    static QPoint centreOf(std::int64_t index)
    {
        const UlKVirCont &c = Q_6_Control_Module::ParV(index);
        // The two parts of x are cut to whole pixels separately, those of y after adding, so x can
        // be one pixel lower than the exact centre rounded down.
        return QPoint(static_cast<int>(c.Left) + static_cast<int>(c.Width / 2),
                      static_cast<int>(c.Top + c.Height / 2));
    }

    // Follows Qt's rule for mouse events: button is the one that caused the event, buttons those
    // still held afterwards. A move therefore has no button of its own, and a release has none
    // held. sendEvent returns after delivery, so a test can check the result at once.
    static void send(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    static void press(QWidget &w, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        send(w, QEvent::MouseButtonPress, at, button, button);
    }
    static void drag(QWidget &w, QPoint at)
    {
        // The held left button in the last argument is all that distinguishes a drag from a hover.
        send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    static void release(QWidget &w, QPoint at)
    {
        send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    static void hover(QWidget &w, QPoint at)
    {
        send(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    static void click(QWidget &w, QPoint at)
    {
        press(w, at);
        release(w, at);
    }
    // One notch; down = towards the user, which raises values with direction +1.
    static void wheel(QWidget &w, QPoint at, bool down)
    {
        // Qt counts 120 units per notch, positive when the wheel turns away from the user.
        QWheelEvent event(QPointF(at), QPointF(w.mapToGlobal(at)), QPoint(),
                          QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &event);
    }

    std::vector<Bytes> sentToSynth() const { return synth.sent(); }
    void clearSent() { synth.clear(); }
    // The NRPN messages (number, value) among what was sent.
    std::vector<std::pair<int, int>> nrpnsSent() const { return synth.nrpns(); }

    static std::int64_t edited(std::int64_t index)
    {
        // Reads the edit program rather than the control, so a test can tell whether a change
        // arrived in both.
        return Declaration_Module::EVL_EDIT->get_PARM(index);
    }

    static UlKVirCont &par(std::int64_t index) { return Q_6_Control_Module::ParV(index); }

    // Answers the next pop-up menus with the item of this text ("" dismisses).
    static void choose(const std::string &text)
    {
        // The text is captured by value because the hook is called after choose has returned.
        platform::popUpMenuHook().set([text](const platform::MenuItem &root) {
            // Only the root's direct children are searched, not submenus. The loop variable must
            // be a reference, since the address returned has to point into the menu and not at a
            // copy.
            for (const auto &item : root.children)
                if (item.text == text)
                    return &item;
            // The cast gives both return statements the same type, which the lambda's deduced
            // return type requires.
            return static_cast<const platform::MenuItem *>(nullptr);
        });
    }

    SynthOutput synth;
    QTemporaryDir m_folder;
};
