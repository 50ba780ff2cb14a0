#include "AppFixture.h"
#include "EditorWindows.h"

#include "support/Pointer.h"
#include "support/WindowLook.h"

#include "app/IntroCon.h"
#include "app/MesQ.h"
#include "app/StatWin.h"
#include "editor/Design_LT.h"
#include "editor/VoicesCont.h"
#include "setup/ui/GlbWarning.h"
#include "setup/ui/MSButton.h"
#include "setup/ui/MidiListClass.h"

#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>

#include <functional>
#include <iostream>

namespace {

constexpr char SweepChildVariable[] = "ORVANE_CLICK_REACH_CHILD";

class ClickReach : public AppRun
{
protected:
    // A failure for every control of the window (or of the part under the root) that a click
    // at its centre does not reach; the window is listed as swept.
    void sweep(QWidget &window, const std::string &name, QWidget *root = nullptr)
    {
        const Pointer::Reach reach =
            Pointer::reachOfControls(window, root, clickableCaptions(window));
        std::cout << "swept: " << name << " (" << window.width() << "x" << window.height()
                  << "): " << reach.checked << " controls\n";
        for (const std::string &fault : reach.faults)
            ADD_FAILURE() << name << ": " << fault;
    }

    // The captions a window makes clickable through its own event filter (the category
    // captions open the category menu, the step inspector's flags switch its columns, the
    // piano's channel, velocity and octave captions open their sliders).
    static QList<QWidget *> clickableCaptions(const QWidget &window)
    {
        if (&window == renwin::existing())
            return {renwin::existing()->Categ(), renwin::existing()->Categ1()};
        if (&window == AddToWin::existing())
            return {AddToWin::existing()->Categ()};
        if (&window == DebSeq::existing())
            return {DebSeq::existing()->NoteHB(), DebSeq::existing()->NoteVelHB()};
        if (VPiano *piano = VPiano::existing(); &window == piano)
            return {piano->MIDIbox(), piano->LabVol(), piano->LabOct()};
        return {};
    }

    // The main window in each of its views, then every other window at the size it opens in,
    // and the dialogs that only run modally where they would wait for the user.
    void sweepEveryWindow()
    {
        offerSynth("Test Synth");
        start();
        endSplash();
        platform::ModalRun::setRunner([this](QDialog &dialog) {
            QApplication::processEvents();
            sweep(dialog, "modal \"" + dialog.windowTitle().toStdString() + "\"");
        });

        EditX &main = *EditX::existing();
        const auto editorView = [](bool horizontal, float zoom) {
            Q6_FunctionsModule::OrganizeEdit(2);
            VoicesCont::current()->Change_ViewMode(horizontal, zoom, false);
        };
        const struct
        {
            std::string name;
            std::function<void()> show;
        } views[] = {
            {"main window: editor, horizontal", [&] { editorView(true, 1.0f); }},
            {"main window: editor, horizontal at 50%", [&] { editorView(true, 0.5f); }},
            {"main window: editor, horizontal at 75%", [&] { editorView(true, 0.75f); }},
            {"main window: editor, vertical", [&] { editorView(false, 1.0f); }},
            {"main window: editor, vertical at 50%", [&] { editorView(false, 0.5f); }},
            {"main window: editor, vertical at 75%", [&] { editorView(false, 0.75f); }},
            {"main window: bank browser", [] { Q6_FunctionsModule::OrganizeEdit(1); }},
            {"main window: morpher", [] { Q6_FunctionsModule::OrganizeEdit(3); }},
            {"main window: genetics", [] { Q6_FunctionsModule::OrganizeEdit(4); }},
            {"main window: global settings", [] { Q6_FunctionsModule::OrganizeEdit(6); }},
        };
        for (const auto &view : views) {
            view.show();
            QApplication::processEvents();
            sweep(main, view.name);
        }
        // Leaving the global settings brings up its notice.
        Declaration_Module::GlbNoShow = 0;
        Q6_FunctionsModule::OrganizeEdit(2);
        QApplication::processEvents();
        // The about box lies over the window's content, which it covers on purpose.
        ASSERT_TRUE(MenuDispatch::choose(&main, "AppleAbout", -1, false));
        QApplication::processEvents();
        ASSERT_TRUE(main.IntroPanel().isVisible());
        sweep(main, "main window: about", &main.IntroPanel());
        Pointer::clickOn(*main.IntroPanel().UlKButOK());
        EXPECT_FALSE(main.IntroPanel().isVisible());
        MesQ::ask("A question with every answer", true, true, true);

        std::vector<WindowCase> windows = editorWindows();
        windows.erase(windows.begin());
        windows.push_back({"status pop-up", [] {
                               StatWin::showNotice("Notice");
                               return static_cast<QWidget *>(&StatWin::instance());
                           }});
        windows.push_back({"layout dump", [] {
                               Design_LT::instance().show_Dump("Layout");
                               return Design_LT::existing();
                           }});
        // The other pages of windows that have several, reached by their own buttons.
        windows.push_back({"MIDI setup: keyboard page", [] {
                               MIDI_IO &window = MIDI_IO::instance();
                               window.show();
                               Pointer::clickOn(*window.MSButton2());
                               return static_cast<QWidget *>(&window);
                           }});
        windows.push_back({"write: phantom banks", [] {
                               writesnd &window = writesnd::instance();
                               window.show();
                               Pointer::clickOn(*window.But_PHANTOM());
                               return static_cast<QWidget *>(&window);
                           }});
        for (const WindowCase &c : windows) {
            QWidget *window = c.open();
            ASSERT_NE(window, nullptr) << c.name;
            QApplication::processEvents();
            ASSERT_TRUE(window->isVisible()) << c.name;
            sweep(*window, c.name);
            // A modal window keeps every other from the user's clicks: it goes before he turns
            // to the next window.
            if (window->isModal())
                window->hide();
        }
        EXPECT_TRUE(MIDI_IO::existing()->CB_KB()->isVisible());
        EXPECT_TRUE(writesnd::WRITE_TYPE);
    }
};

// Every visible control of every window takes a click at its centre, through the window as
// the user's pointer reaches it: no caption, frame or other control lies over it there.
TEST_F(ClickReach, EveryControlOfEveryWindowTakesAClickAtItsCentre)
{
    if (!qEnvironmentVariableIsEmpty(SweepChildVariable)) {
        sweepEveryWindow();
        return;
    }
    // In a process of its own: it opens every window, which the other tests do not expect. The
    // offscreen platform's screen is given the size of a laptop's and of a desktop's, where the
    // windows open at the sizes a user meets.
    for (const QSize screen : {QSize(1920, 1080), QSize(1280, 720)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        QTemporaryDir folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(SweepChildVariable, "1");
        environment.insert("QT_QPA_PLATFORM", WindowLook::offscreenWithScreen(
                                                  folder.path(), screen.width(), screen.height()));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ClickReach.EveryControlOfEveryWindowTakesAClickAtItsCentre"});
        ASSERT_TRUE(child.waitForFinished(180000));
        EXPECT_EQ(child.exitCode(), 0) << "a control is not reached: see the lines above";
    }
}

} // namespace
