#include "EditorPanelRun.h"

#include "controls/SimpleLabel.h"
#include "controls/UlKBut.h"
#include "editor/ParBar.h"
#include "files/MidiSettingsFile.h"
#include "setup/Global_Module_06.h"
#include "setup/PGlobals_Module_G6.h"
#include "setup/VirMainCont.h"
#include "setup/ui/GlbWarning.h"
#include "setup/ui/Glob_Con.h"
#include "support/JackServer.h"
#include "support/Pointer.h"
#include "support/SimulatedSynthPorts.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

class GlobalSettingsView : public EditorPanelRun
{
protected:
    void TearDown() override
    {
        Declaration_Module::GlbNoShow = 0;
        PGlobals_Module_G6::MAIN_PAR.fill(0);
        EditorPanelRun::TearDown();
    }

    static Glob_Con &page() { return *EditX::existing()->GlbC(); }
    static const VirMainCont &control(std::int64_t index) { return Global_Module_06::MprV(index); }

    // Once the splash has gone: until then it lies over the bar.
    static void clickGlobals()
    {
        Pointer::clickOn(*TopFrame::current()->ParamBar()->BUT(6), QPoint(40, 7));
    }

    static void wheelDownOn(const VirMainCont &c)
    {
        const QPoint at(static_cast<int>(c.Left + 5), static_cast<int>(c.Top + 5));
        page().Event_MouseMove(at.x(), at.y());
        QWheelEvent event(QPointF(at), QPointF(page().mapToGlobal(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&page(), &event);
    }

    Bytes lastSent() const
    {
        const auto sent = sentToSynth();
        return sent.empty() ? Bytes{} : sent.back();
    }

    // The notice answers: tick the box or not, then OK or the close button.
    void answerNotice(bool tick, bool pressOk)
    {
        platform::ModalRun::setRunner([this, tick, pressOk](QDialog &dialog) {
            dialogs.push_back(dialog.windowTitle().toStdString());
            auto &notice = static_cast<GlbWarning &>(dialog);
            if (tick)
                Pointer::clickOn(*notice.CheckBox1(), QPoint(5, 10));
            if (pressOk)
                Pointer::clickOn(*notice.PushButton1());
            else
                notice.reject();
        });
    }
};

TEST_F(GlobalSettingsView, GlobalsButtonMenuAndPanelSwitchShowThePageAndLeavingItWarnsOnce)
{
    offerSynth("Test Synth");
    writeFullPreferences();
    start();
    endSplash();
    showPanel();
    ASSERT_NE(EditX::existing()->GlbC(), nullptr);
    EXPECT_TRUE(page().isHidden());
    answerNotice(false, false);

    // The GLOBALS button: the page takes the editor's place and asks for the settings.
    clickGlobals();
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 6);
    EXPECT_TRUE(page().isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(lastSent(), GlobalRequest);
    QApplication::processEvents();
    EXPECT_EQ(page().geometry(), EditX::existing()->VOC()->rect());

    // Leaving for the editor shows the notice; closed with its close button, it stays on.
    Q6_FunctionsModule::OrganizeEdit(2);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(page().isHidden());
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Global Settings"}));
    EXPECT_EQ(GlbWarning::existing(), nullptr);
    // Between other views nothing is shown.
    Q6_FunctionsModule::OrganizeEdit(1);
    Q6_FunctionsModule::OrganizeEdit(2);
    EXPECT_EQ(dialogs.size(), 1u);

    // MIDI > Global Settings; the notice, ticked and confirmed, is not shown again this run.
    EXPECT_FALSE(MenuDispatch::choose(EditX::existing(), "mueMainSet", -1, false));
    EXPECT_TRUE(page().isVisible());
    EXPECT_EQ(lastSent(), GlobalRequest);
    answerNotice(true, true);
    Q6_FunctionsModule::OrganizeEdit(2);
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(Declaration_Module::GlbNoShow, 1);

    // The GLOBAL switch of the Programmer section.
    UlKVirCont &global = par(2040);
    global.chValue = global.xValue == 0 ? 1 : 0;
    global.Send_Change_Other();
    EXPECT_EQ(Q6_FunctionsModule::Display_Type, 6);
    EXPECT_TRUE(page().isVisible());
    Q6_FunctionsModule::OrganizeEdit(2);
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(GlobalSettingsView, NoticeTickedAndUntickedStillStaysOff)
{
    offerSynth("Test Synth");
    start();
    endSplash();
    showPanel();
    platform::ModalRun::setRunner([this](QDialog &dialog) {
        dialogs.push_back(dialog.windowTitle().toStdString());
        auto &notice = static_cast<GlbWarning &>(dialog);
        EXPECT_FALSE(notice.CheckBox1()->isChecked());
        EXPECT_EQ(notice.size(), QSize(362, 115));
        EXPECT_TRUE(notice.PushButton1()->isDefault());
        notice.CheckBox1()->setChecked(true);
        notice.CheckBox1()->setChecked(false);
        QTest::keyClick(&notice, Qt::Key_Return);
    });
    Q6_FunctionsModule::OrganizeEdit(6);
    Q6_FunctionsModule::OrganizeEdit(1);
    Q6_FunctionsModule::OrganizeEdit(6);
    Q6_FunctionsModule::OrganizeEdit(2);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Global Settings"}));
}

// The page asks the simulated synthesizer over JACK, shows its reply and sends a change back.
TEST_F(GlobalSettingsView, PageIsFilledFromTheSynthesizerOverJack)
{
    ASSERT_TRUE(server.start()) << server.error();
    SimulatedSynthPeer peer;
    ASSERT_TRUE(peer.open()) << peer.error();
    const std::array<std::uint8_t, 24> settings{3, 70, 4, 1, 1, 2, 1, 1, 1,  2,  1, 2,
                                                1, 3,  5, 6, 7, 1, 9, 9, 11, 40, 2, 1};
    std::copy(settings.begin(), settings.end(), peer.synth.globals.begin());

    returningUserOnJack(peer);
    start();
    endSplash();
    showPanel();
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    ASSERT_TRUE(MIDI_Port_Module::isInputOpen());
    std::string failure;
    ASSERT_TRUE(waitUntilLinkedWithEditor(peer, &failure)) << failure;
    PGlobals_Module_G6::MAIN_PAR.fill(0);
    answerNotice(false, true);

    clickGlobals();
    ASSERT_TRUE(
        waitUntil([&] { return control(14).xValue == 5 && control(21).xValue == 40; }, Patience))
        << peer.synth.requests.size() << " requests, " << peer.synth.repliesSent << " replies";
    for (std::size_t k = 0; k < 42; ++k)
        EXPECT_EQ(PGlobals_Module_G6::MAIN_PAR[k], peer.synth.globals[k]) << k;
    EXPECT_EQ(control(0).xCaption, "-9");
    EXPECT_EQ(control(1).xCaption, "20");
    EXPECT_EQ(control(2).xCaption, "Channel 4");
    EXPECT_EQ(control(7).xValue, 1);
    EXPECT_EQ(control(14).xCaption, "5. 19 Tone Equal Temp");
    EXPECT_EQ(control(20).xCaption, "12");
    EXPECT_EQ(control(23).xCaption, "Bipolar");
    // A look at the filled page, saved into <build>/screenshots.
    EditX &window = *EditX::existing();
    window.resize(1100, 640);
    QApplication::processEvents();
    const QString folder = QStringLiteral(ORVANE_BINARY_DIR) + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().save(folder + "/global-settings.png"));

    EXPECT_FALSE(Declarations::GONOT);

    // A turn of the wheel on Vel Response sends NRPN 1041 (down lowers it: the returning user
    // chose "Scroll Up to Increase values"); locked MIDI Out sends nothing. An echo of the shown
    // reply would have come before these, and anything from MIDI Out before the marker behind
    // them, as the port keeps order.
    wheelDownOn(control(15));
    wheelDownOn(control(9));
    // Looked at before the wait: the status goes again after a second and a half, which a busy
    // machine may take to deliver the messages.
    const bool statusShown = page().Stat()->isVisible();
    MIDI_Module::Send_NRPN(30, 5);
    ASSERT_TRUE(waitUntil([&] { return peer.synth.nrpns.size() >= 2; }, Patience));
    EXPECT_EQ(peer.synth.nrpns, (std::vector<SimulatedSynth::Nrpn>{{1041, 5}, {30, 5}}));
    EXPECT_TRUE(statusShown);

    Q6_FunctionsModule::OrganizeEdit(2);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Global Settings"}));
    MIDI_Port_Module::KillMIDI();
}

} // namespace
