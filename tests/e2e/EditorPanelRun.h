#pragma once

#include "AppFixture.h"

#include "editor/EditA_Con.h"
#include "editor/EditorPanelHooks.h"
#include "editor/OLEDClass.h"
#include "editor/Section_Class.h"
#include "editor/TopFrame.h"
#include "editor/VoicesCont.h"
#include "midi/Q6_Select_Module.h"
#include "model/ProgramDisplayHooks.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "support/SimulatedSynth.h"
#include "support/SimulatedSynthPorts.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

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

    static UlKVirCont &par(std::int64_t index) { return Q_6_Control_Module::ParV(index); }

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

    VoicesCont *view = nullptr;
};
