#include "MidiFixture.h"

#include "files/MidiSettingsFile.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/SysexMessage.h"
#include "platform/core/Timer.h"
#include "platform/core/UserNotice.h"
#include "support/JackServer.h"
#include "support/ManualClock.h"
#include "support/MidiTestPeer.h"
#include "support/SimulatedSynth.h"
#include "support/SimulatedSynthPorts.h"
#include "support/SynthesizerUnits.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

namespace {

void saveChoice(const std::string &input, const std::string &output, const std::string &keyboard)
{
    MIDI_Module::MIDI_IN_STRING = input;
    MIDI_Module::MIDI_OUT_STRING = output;
    MIDI_Module::MIDI_KBD_STRING = keyboard;
    MidiSettingsFile::ReadWriteMIDI("W");
    MIDI_Module::Reset_State();
}

} // namespace

class MidiPortsTest : public MidiFixture
{
protected:
    // A fresh system offering the synthesizer's ports and a keyboard "Keys", chosen as a
    // returning user has them.
    void freshSystemWithTheSynthesizerAndKeys()
    {
        const std::string synth = MIDI_Port_Module::SynthesizerName;
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        midi->addSource(synth);
        midi->addSource("Keys");
        midi->addDestination(synth);
        saveChoice(synth, synth, "Keys");
    }
};

TEST(MidiPortNamesTest, DisplayNamesOwnPortsAndTheSynthesizersPorts)
{
    using namespace MIDI_Port_Module;
    struct Case
    {
        const char *raw;
        const char *display;
    };
    for (const Case &c :
         {Case{"Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane-6:Orvane-6 MIDI 1"},
          Case{"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
          Case{"system:midi_capture_1", "system:midi_capture_1"},
          Case{"Orvane-6:out", "Orvane-6:out"}, Case{"", ""}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(displayName(c.raw), c.display);
    }

    EXPECT_TRUE(isOwnPort("Orvane6 Editor:in 128:0"));
    EXPECT_TRUE(isOwnPort("Orvane6 Editor-01:out"));
    EXPECT_FALSE(isOwnPort("Orvane6 Editorial:out"));
    EXPECT_FALSE(isOwnPort("Orvane-6:Orvane-6"));

    EXPECT_TRUE(isSynthesizerPort("Orvane-6:Orvane-6"));
    EXPECT_TRUE(isSynthesizerPort("ORVANE-6:Orvane-6 MIDI 1"));
    EXPECT_TRUE(isSynthesizerPort("Orvane-6-01:out"));
    EXPECT_TRUE(isSynthesizerPort("Orvane-6"));
    EXPECT_FALSE(isSynthesizerPort("Orvane-66:out"));
    EXPECT_FALSE(isSynthesizerPort("Keys:Orvane-6"));

    EXPECT_TRUE(sameName("orvane-6:ORVANE-6", "Orvane-6:Orvane-6"));
    EXPECT_FALSE(sameName("Orvane-6", "Orvane-6 "));
}

TEST_F(MidiPortsTest, ListsPortsUnderDisplayNamesWithoutTheEditorsOwn)
{
    midi->addSource("Keys:Keys MIDI 1 20:0");
    midi->addSource("Orvane6 Editor:in 128:0");
    midi->addSource("Orvane-6:Orvane-6 MIDI 1 24:0");
    midi->addDestination("Orvane6 Editor-01:out");
    midi->addDestination("Orvane-6:Orvane-6 MIDI 1 24:0");
    MIDI_Port_Module::GetDeviceNames();

    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_COUNT, 2);
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[0], "");
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[1], "Keys:Keys MIDI 1");
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[2], "Orvane-6:Orvane-6 MIDI 1");
    EXPECT_EQ(MIDI_Module::MIDIPORT_OUT_COUNT, 1);
    EXPECT_EQ(MIDI_Module::MIDIPORT_OUT_NAME[1], "Orvane-6:Orvane-6 MIDI 1");
    EXPECT_FALSE(MIDI_Port_Module::portCountsChanged());

    // A device added while running: after the rescan, number, name and port agree.
    midi->addSource("Pads 28:0");
    EXPECT_TRUE(MIDI_Port_Module::portCountsChanged());
    MIDI_Port_Module::GetDeviceNames();
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[3], "Pads");
    MIDI_Module::MIDI_IN_NUMBER = 2;
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    EXPECT_EQ(midi->connectionsTo("Pads 28:0"), 1);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Pads");

    // With no ports at all the old names stay; the count says there are none.
    midi->removeSource("Keys:Keys MIDI 1 20:0");
    midi->removeSource("Orvane6 Editor:in 128:0");
    midi->removeSource("Orvane-6:Orvane-6 MIDI 1 24:0");
    midi->removeSource("Pads 28:0");
    MIDI_Port_Module::GetDeviceNames();
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_COUNT, 0);
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[1], "Keys:Keys MIDI 1");
}

TEST_F(MidiPortsTest, StartUpFindsSavedPortsByNameAfterAReplugRenumbered)
{
    saveChoice("orvane-6:orvane-6 midi 1", "Orvane-6:Orvane-6 MIDI 1", "Keys:Keys MIDI 1");
    // Plugged in again: other ALSA numbers, another order.
    midi->addSource("Keys:Keys MIDI 1 32:0");
    midi->addSource("Orvane-6:Orvane-6 MIDI 1 36:0");
    midi->addDestination("Orvane-6:Orvane-6 MIDI 1 36:0");

    MIDI_Port_Module::Initialize_MIDI();
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 1);
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, 0);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, 0);
    EXPECT_EQ(midi->connectionsTo("Orvane-6:Orvane-6 MIDI 1 36:0"), 1);
    EXPECT_EQ(midi->connectionsTo("Keys:Keys MIDI 1 32:0"), 1);
    EXPECT_EQ(midi->openOutputs("Orvane-6:Orvane-6 MIDI 1 36:0"), 1);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Orvane-6:Orvane-6 MIDI 1");
    EXPECT_EQ(MIDI_Port_Module::statusText(), "in-process");
}

// Settings that say nothing more than the names (as an older editor wrote them): of equal names
// the last is the synthesizer's, and the keyboard of that name lands on another port of it; only
// where none is there is the synthesizer's own input refused as the keyboard, and the status
// says why.
TEST_F(MidiPortsTest, OfEqualNamesTheLastWinsAndTheSynthesizerInputIsNeverTheKeyboard)
{
    const struct
    {
        const char *what;
        std::vector<std::string> ports;
        bool keyboardOpens;
    } cases[] = {
        {"two ports of the name", {"Twin 20:0", "Twin 21:0"}, true},
        {"one port of the name", {"Twin 21:0"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        saveChoice("Twin", "Twin", "Twin");
        std::filesystem::remove(MidiSettingsFile::placesPath());
        for (const std::string &raw : c.ports) {
            midi->addSource(raw);
            midi->addDestination(raw);
        }
        MIDI_Port_Module::Initialize_MIDI();

        const int last = static_cast<int>(c.ports.size()) - 1;
        EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, last);
        EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, last);
        EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, c.keyboardOpens ? 0 : last);
        EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "Twin");
        EXPECT_EQ(MIDI_Port_Module::isKeyboardOpen(), c.keyboardOpens);
        EXPECT_EQ(midi->connectionsTo("Twin 21:0"), 1) << "opened as synthesizer input only";
        if (c.keyboardOpens) {
            EXPECT_EQ(midi->connectionsTo("Twin 20:0"), 1) << "the keyboard";
            EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        } else {
            // MIDI Setup shows the keyboard off: the status says why it is not open.
            EXPECT_EQ(MIDI_Port_Module::problemText(),
                      "Keyboard input \"Twin\" is the synthesizer's MIDI input port: choose "
                      "another port for the keyboard in MIDI Setup");
        }
        MIDI_Port_Module::KillMIDI();
    }
}

TEST_F(MidiPortsTest, AnAbsentSavedPortKeepsItsNameForTheNextStart)
{
    saveChoice("Gone In", "Gone Out", "Gone Keys");
    midi->addSource("Other 20:0");
    midi->addDestination("Other 20:0");
    MIDI_Port_Module::Initialize_MIDI();
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, -1);
    EXPECT_EQ(MIDI_Module::MIDI_KBD_NUMBER, -1);
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());

    MIDI_Port_Module::KillMIDI();
    MIDI_Module::Reset_State();
    MidiSettingsFile::ReadWriteMIDI("R");
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "Gone In");
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Gone Out");
    EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "Gone Keys");
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, -1);
}

TEST_F(MidiPortsTest, ActivationWithNonePastTheEndOrARefusedPort)
{
    openSynth(true);
    ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
    ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());

    MIDI_Module::MIDI_OUT_NUMBER = 5;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Synth") << "past the end: the name stays";

    midi->refuseOpening("Synth");
    MIDI_Module::MIDI_OUT_NUMBER = 0;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Synth");

    MIDI_Module::MIDI_KBD_NUMBER = -1;
    MIDI_Port_Module::MIDI_KBD_ACTIVATE();
    EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
    EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "");
    EXPECT_EQ(midi->connectionsTo("Keys"), 0);

    MIDI_Module::MIDI_IN_NUMBER = -1;
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, "");
    EXPECT_EQ(midi->connectionsTo("Synth"), 0);
}

TEST_F(MidiPortsTest, ARememberedPortThatIsNotThereIsSaidUntilTheSearchFindsTheSynthesizer)
{
    midi->addSource("Keys");
    midi->addDestination("Keys");
    saveChoice("Orvane-6:in", "Orvane-6:out", "");
    MIDI_Port_Module::Initialize_MIDI();
    EXPECT_EQ(MIDI_Port_Module::problemText(), "MIDI output \"Orvane-6:out\" is not there");
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Orvane-6:out") << "kept for the next start";

    midi->addSource("Orvane-6:out");
    midi->addDestination("Orvane-6:in");
    MIDI_Port_Module::GetDeviceNames();
    MIDI_Port_Module::Search_Synth_Ports();
    EXPECT_EQ(MIDI_Port_Module::problemText(), "");
    MIDI_Port_Module::KillMIDI();
}

TEST_F(MidiPortsTest, AFailedMidiSystemMeansNoMidiAndNoCrash)
{
    midi->addSource("Synth");
    midi->addDestination("Synth");
    midi->setWorking(false);
    saveChoice("Synth", "Synth", "");
    std::string told;
    midiHooks().clientFailed.set([&](const std::string &text) { told = text; });

    MIDI_Port_Module::Initialize_MIDI();
    EXPECT_EQ(told, "Couldn't create a MIDI Client...");
    EXPECT_EQ(MIDI_Port_Module::statusText(), "no MIDI");
    EXPECT_EQ(MIDI_Module::MIDIPORT_IN_COUNT, 0);
    EXPECT_EQ(MIDI_Module::MIDIPORT_OUT_COUNT, 0);
    MIDI_Module::Send_NRPN(1, 1);
    MIDI_Module::Send_sysex({0xF0, 0xF7});
    MIDI_Port_Module::Search_Synth_Ports();
    MIDI_Port_Module::KillMIDI();
    EXPECT_TRUE(midi->received("Synth").empty());
}

TEST_F(MidiPortsTest, PortsThatFailOrGoAwayAndMessagesTooLargeGiveAStatus)
{
    Bytes dump(1178, 0x10);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    struct Case
    {
        const char *name;
        std::function<void(InProcessMidiBackend &)> before; // the machine, before opening
        std::function<void(InProcessMidiBackend &)> after;  // what happens once open
        std::string status;
    };
    const Case cases[] = {
        {"output refused",
         [](auto &m) { m.refuseOpening("Synth"); },
         {},
         "MIDI output \"Synth\" could not be opened"},
        {"output gone",
         {},
         [](auto &m) {
             m.removeDestination("Synth");
             MIDI_Module::Send_CC(0xB0, 1, 1);
         },
         "MIDI output \"Synth\" has gone away: the editor connects to it again when it returns, or "
         "choose a port in MIDI Setup"},
        {"message too large",
         [](auto &m) {
             // Whole messages only, as over JACK: the pieces are joined before sending.
             m.setPartialSysex(false);
             m.setLargestMessage(1000);
         },
         [&](auto &) { MIDI_Module::Send_sysex(dump); },
         "A MIDI message of 1178 bytes was not sent: in-process carries at most 1000 bytes"},
        {"all well", {}, [](auto &) { MIDI_Module::Send_CC(0xB0, 1, 1); }, ""},
    };
    std::vector<std::string> shown;
    midiHooks().midiStatus.set([&](const std::string &text) { shown.push_back(text); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        MIDI_Port_Module::setSysexPause(0);
        shown.clear();
        midi->addSource("Synth");
        midi->addDestination("Synth");
        if (c.before)
            c.before(*midi);
        MIDI_Port_Module::GetDeviceNames();
        MIDI_Module::MIDI_OUT_NUMBER = 0;
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        if (c.after)
            c.after(*midi);
        EXPECT_EQ(MIDI_Port_Module::problemText(), c.status);
        EXPECT_EQ(shown.empty() ? std::string() : shown.back(), c.status);
    }
    // A message too large never went out in part; a gone port is closed.
    EXPECT_EQ(midi->received("Synth").size(), 1u);
    EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());

    // An input that cannot be opened, then one that can: the status follows.
    midi->addSource("Keys");
    midi->refuseOpening("Keys");
    MIDI_Port_Module::GetDeviceNames();
    MIDI_Module::MIDI_IN_NUMBER = 1;
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    EXPECT_EQ(MIDI_Port_Module::problemText(), "MIDI input \"Keys\" could not be opened");
    MIDI_Module::MIDI_IN_NUMBER = 0;
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    EXPECT_EQ(MIDI_Port_Module::problemText(), "");
}

// The synthesizer switched off after its port was chosen: the MIDI system still takes what is
// sent to the port and delivers it nowhere, as ALSA and JACK do. The output counts as closed
// from then on, whether a send or Poll (the lists read again) finds the port gone first: a dump
// is not said to have gone out, and the user is told. Choosing the port again once it is back
// reopens it.
TEST_F(MidiPortsTest, AnOutputWhosePortWentAwayCountsAsClosedUntilThePortIsChosenAgain)
{
    Bytes dump(1178, 0x10);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    const std::string gone = "MIDI output \"Synth\" has gone away: the editor connects to it again "
                             "when it returns, or choose a port in MIDI Setup";
    const auto bytesReceived = [&] {
        std::size_t bytes = 0;
        for (const Bytes &piece : midi->received("Synth"))
            bytes += piece.size();
        return bytes;
    };
    std::vector<std::string> shown;
    midiHooks().midiStatus.set([&](const std::string &text) { shown.push_back(text); });
    midi->setGonePortsTakeMessages(true);
    MIDI_Port_Module::setSysexPause(0);
    midi->addDestination("Synth");
    const struct
    {
        const char *way;
        std::function<void()> find;
    } ways[] = {
        {"a dump sent", [] {}},
        {"Poll", [] { MIDI_Port_Module::GetDeviceNames(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // The port chosen, as in MIDI Setup.
        MIDI_Port_Module::GetDeviceNames();
        MIDI_Module::MIDI_OUT_NUMBER = 0;
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
        midi->clearReceived();
        EXPECT_TRUE(MIDI_Module::Send_sysex(dump));
        EXPECT_EQ(bytesReceived(), dump.size());

        midi->removeDestination("Synth");
        shown.clear();
        way.find();
        EXPECT_FALSE(MIDI_Module::Send_sysex(dump)) << "the dump went nowhere";
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
        EXPECT_EQ(MIDI_Port_Module::problemText(), gone);
        EXPECT_EQ(shown, std::vector<std::string>{gone});
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Synth") << "the choice is kept for its return";

        // Back, and chosen again.
        midi->addDestination("Synth");
        MIDI_Port_Module::GetDeviceNames();
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen()) << "only choosing it reopens it";
        MIDI_Module::MIDI_OUT_NUMBER = 0;
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        midi->clearReceived();
        EXPECT_TRUE(MIDI_Module::Send_sysex(dump));
        EXPECT_EQ(bytesReceived(), dump.size());
    }
}

TEST_F(MidiPortsTest, TheRealMidiSystemFailsQuietlyWhenItCannotStart)
{
    // No JACK server runs under this name: the RtMidi backend must come up empty, not throw.
    qputenv("ORVANE6_MIDI_API", "jack");
    qputenv("JACK_DEFAULT_SERVER", "orvane6-no-such-server");
    MIDI_Port_Module::setBackend(nullptr);
    {
        const JackFilesTurn turn;
        MIDI_Port_Module::Initialize_MIDI();
    }
    qunsetenv("ORVANE6_MIDI_API");
    qunsetenv("JACK_DEFAULT_SERVER");
    EXPECT_EQ(MIDI_Port_Module::statusText(), "no MIDI");
    EXPECT_EQ(MIDI_Module::MIDIPORT_OUT_COUNT, 0);
    MIDI_Module::Send_CC(0xB0, 1, 1);
}

// Started with no MIDI system at all, the editor's notice is what the terminal shows: the ALSA
// and JACK libraries and RtMidi print nothing of their own around it. The opening runs in a
// child process, as at the editor's start, with its terminal output caught.
TEST_F(MidiPortsTest, WithNoMidiSystemTheTerminalShowsTheNoticeAlone)
{
    if (qEnvironmentVariableIsSet("ORVANE_TEST_OPEN_MIDI")) {
        // The child: the editor's start-up tells the user through the terminal here.
        midiHooks().clientFailed.set([](const std::string &text) { platform::tellUser(text); });
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::Initialize_MIDI();
        // The notice, for the parent to find, on the other channel.
        std::cout << "<notice>" << MIDI_Port_Module::backend()->startFailure() << "</notice>";
        return;
    }
    if (QFile::exists("/dev/snd/seq"))
        GTEST_SKIP() << "the ALSA sequencer is there: this check needs a machine without MIDI";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_TEST_OPEN_MIDI", "1");
    environment.remove("ORVANE6_MIDI_API");
    // No JACK server runs under this name, whatever servers other tests have started.
    environment.insert(
        "JACK_DEFAULT_SERVER",
        QStringLiteral("orvane6-no-server-%1").arg(QCoreApplication::applicationPid()));
    child.setProcessEnvironment(environment);
    {
        const JackFilesTurn turn;
        child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=MidiPortsTest.WithNoMidiSystemTheTerminalShowsTheNoticeAlone"});
        ASSERT_TRUE(child.waitForFinished(60000)) << child.errorString().toStdString();
    }
    const std::string out = child.readAllStandardOutput().toStdString();
    ASSERT_EQ(child.exitCode(), 0) << out;
    const QString terminal = QString::fromLocal8Bit(child.readAllStandardError());

    const std::size_t from = out.find("<notice>");
    const std::size_t to = out.find("</notice>");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << out;
    const QString notice = QString::fromStdString(out.substr(from + 8, to - from - 8));
    EXPECT_TRUE(terminal.contains(notice)) << terminal.toStdString();
    QStringList others;
    for (const QString &line : QString(terminal).remove(notice).split('\n'))
        if (!line.trimmed().isEmpty())
            others << line;
    EXPECT_TRUE(others.isEmpty()) << others.size() << " lines besides the notice:\n"
                                  << others.join('\n').toStdString();
}

// With no JACK server running, opening the MIDI system starts none, and leaves the environment as
// the user set it: a program the editor starts (the help page's browser) may start a server of
// its own as ever. The opening runs in a child process, as at the editor's start; its home holds
// a JACK start-up file whose "server" only leaves a mark, so any start shows.
TEST_F(MidiPortsTest, OpeningJackStartsNoServerAndLeavesTheEnvironmentAsItWas)
{
    if (qEnvironmentVariableIsSet("ORVANE_TEST_JACK_ENVIRONMENT")) {
        MIDI_Port_Module::setBackend(nullptr);
        MIDI_Port_Module::Initialize_MIDI();
        MIDI_Port_Module::GetDeviceNames();
        // What a program started now is given, as the help page's browser is.
        QProcess started;
        started.start("env", {});
        if (!started.waitForFinished(30000))
            return;
        std::cout << "<started>" << started.readAllStandardOutput().toStdString() << "</started>";
        std::cout << "<status>" << MIDI_Port_Module::statusText() << "</status>";
        return;
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString mark = home.filePath("server-started");
    const QString server = home.filePath("jackd");
    {
        QFile script(server);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\necho \"$@\" > '" + mark + "'\n").toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile startUp(home.filePath(".jackdrc"));
        ASSERT_TRUE(startUp.open(QIODevice::WriteOnly));
        startUp.write(server.toUtf8() + "\n");
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ORVANE_TEST_JACK_ENVIRONMENT", "1");
    environment.remove("JACK_NO_START_SERVER");
    environment.insert("HOME", home.path());
    environment.insert("ORVANE6_MIDI_API", "jack");
    // No JACK server runs under this name, whatever servers other tests have started.
    environment.insert(
        "JACK_DEFAULT_SERVER",
        QStringLiteral("orvane6-no-server-%1").arg(QCoreApplication::applicationPid()));
    child.setProcessEnvironment(environment);
    {
        const JackFilesTurn turn;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=MidiPortsTest."
                     "OpeningJackStartsNoServerAndLeavesTheEnvironmentAsItWas"});
        ASSERT_TRUE(child.waitForFinished(60000)) << child.errorString().toStdString();
    }
    const std::string out = child.readAllStandardOutput().toStdString();
    ASSERT_EQ(child.exitCode(), 0) << out;

    const auto between = [&out](const std::string &tag) {
        const std::size_t from = out.find("<" + tag + ">");
        const std::size_t to = out.find("</" + tag + ">");
        if (from == std::string::npos || to == std::string::npos)
            return std::string("(nothing)");
        return out.substr(from + tag.size() + 2, to - from - tag.size() - 2);
    };
    EXPECT_EQ(between("status"), "no MIDI");
    const std::string started = between("started");
    EXPECT_NE(started.find("ORVANE_TEST_JACK_ENVIRONMENT=1"), std::string::npos) << started;
    const std::size_t added = started.find("JACK_NO_START_SERVER");
    EXPECT_EQ(added, std::string::npos) << "a program started was given "
                                        << started.substr(added, started.find('\n', added) - added);
    EXPECT_FALSE(QFile::exists(mark)) << "a JACK server was started";
}

// A port chosen that cannot be opened (another program holds it) stays the choice, whoever made
// it: the user in MIDI Setup, or the start-up search that found the synthesizer's own port. The
// editor then has no output or input, the notice stays, and the watch tries the chosen port
// again, never the one chosen before; once it can be opened, the watch connects it.
TEST_F(MidiPortsTest, AChoiceThatCannotBeOpenedStaysTheChoiceOfTheWatch)
{
    const std::string before = "Other Synth";
    // The start-up search's port that cannot be opened: TheStartUpSearchKeepsARemembered...
    const std::string chosenByUser = "Second Synth";
    const struct
    {
        const char *who;
        const std::string &chosen;
        bool output;
        std::function<void()> choose;
    } ways[] = {
        {"the user chose the output", chosenByUser, true,
         [] {
             MIDI_Module::MIDI_OUT_NUMBER = 1;
             MIDI_Port_Module::MIDI_OUT_ACTIVATE();
         }},
        {"the user chose the input", chosenByUser, false,
         [] {
             MIDI_Module::MIDI_IN_NUMBER = 1;
             MIDI_Port_Module::MIDI_IN_ACTIVATE();
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.who);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        const std::string &chosen = way.chosen;
        const bool output = way.output;
        for (const std::string &name : {before, chosen}) {
            midi->addSource(name);
            midi->addDestination(name);
        }
        midi->refuseOpening(chosen);
        saveChoice(before, before, "");
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        ASSERT_EQ(midi->openOutputs(before), 1);
        ASSERT_EQ(midi->connectionsTo(before), 1);

        way.choose();
        clock.advance(3500);
        EXPECT_EQ(MIDI_Port_Module::problemText(), (output ? "MIDI output \"" : "MIDI input \"") +
                                                       chosen + "\" could not be opened");
        if (output) {
            EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, chosen);
            EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
            EXPECT_EQ(midi->openOutputs(before), 0);
        } else {
            EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, chosen);
            EXPECT_FALSE(MIDI_Port_Module::isInputOpen());
            EXPECT_EQ(midi->connectionsTo(before), 0);
        }

        midi->refuseOpening(chosen, false);
        clock.advance(1000);
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        if (output) {
            EXPECT_EQ(midi->openOutputs(chosen), 1);
            EXPECT_EQ(midi->openOutputs(before), 0);
        } else {
            EXPECT_EQ(midi->connectionsTo(chosen), 1);
            EXPECT_EQ(midi->connectionsTo(before), 0);
        }
        MIDI_Port_Module::KillMIDI();
        MidiSettingsFile::ReadWriteMIDI("R");
        EXPECT_EQ(output ? MIDI_Module::MIDI_OUT_STRING : MIDI_Module::MIDI_IN_STRING, chosen)
            << "the next start looks for the port chosen";
    }
}

// The start-up search is not the user's choice: where the synthesizer's own port cannot be
// opened (another program holds it), a remembered port that works stays the one the editor keeps
// to, in both directions, on line. Where the remembered port is not there, the search's port is
// taken whatever it gives, and the watch connects it once it can be opened.
TEST_F(MidiPortsTest, TheStartUpSearchKeepsARememberedPortThatWorksWhereItsOwnCannotBeOpened)
{
    const std::string remembered = "Other Synth";
    // The synthesizer's own client, its output and its input.
    const std::string synthIn = "Orvane-6:capture";
    const std::string synthOut = "Orvane-6:playback";
    const struct
    {
        const char *what;
        bool rememberedThere;
        bool outputRefuses;
        bool inputRefuses;
        bool keepsRemembered;
        const char *problem;
    } rows[] = {
        {"the synthesizer's output refuses", true, true, false, true, ""},
        {"the synthesizer's input refuses", true, false, true, true, ""},
        {"both of its ports refuse", true, true, true, true, ""},
        {"both of its ports open", true, false, false, false, ""},
        {"the remembered synthesizer is not there", false, true, false, false,
         "MIDI output \"Orvane-6:playback\" could not be opened"},
    };
    const Bytes dump = SimulatedSynth::globalDump();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        if (row.rememberedThere) {
            midi->addSource(remembered);
            midi->addDestination(remembered);
        }
        midi->addSource(synthIn);
        midi->addDestination(synthOut);
        midi->refuseOpening(synthOut, row.outputRefuses);
        midi->refuseOpening(synthIn, row.inputRefuses);
        saveChoice(remembered, remembered, "");
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        if (row.rememberedThere) {
            midi->play(remembered, dump);
            processEvents();
            ASSERT_TRUE(TransferLink::isOnLine());
        }

        MIDI_Port_Module::Search_Synth_Ports();
        processEvents();
        const std::string &keptOut = row.keepsRemembered ? remembered : synthOut;
        const std::string &keptIn = row.keepsRemembered ? remembered : synthIn;
        midi->play(keptIn, dump);
        processEvents();
        const bool open = row.problem[0] == '\0';
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, keptOut);
        EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, keptIn);
        EXPECT_EQ(MIDI_Port_Module::problemText(), row.problem);
        EXPECT_EQ(MIDI_Port_Module::isOutputOpen(), open);
        EXPECT_EQ(MIDI_Port_Module::isInputOpen(), true);
        EXPECT_EQ(TransferLink::isOnLine(), open) << "ON-LINE";
        if (row.rememberedThere) {
            EXPECT_EQ(midi->openOutputs(remembered), row.keepsRemembered ? 1 : 0);
            EXPECT_EQ(midi->connectionsTo(remembered), row.keepsRemembered ? 1 : 0);
        }
        // Opening allowed again, the watch looks: the port kept to stays, or is connected now.
        midi->refuseOpening(synthOut, false);
        midi->refuseOpening(synthIn, false);
        clock.advance(1000);
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, keptOut);
        EXPECT_TRUE(MIDI_Port_Module::isOutputOpen());
        EXPECT_EQ(midi->openOutputs(keptOut), 1);
        EXPECT_EQ(midi->openOutputs(row.keepsRemembered ? synthOut : remembered), 0);
        MIDI_Port_Module::ClosePorts();
    }
}

TEST_F(MidiPortsTest, SearchFindsTheSynthesizerAndRunsTheOnLineTest)
{
    midi->addSource("Keys 20:0");
    midi->addSource("Orvane-6:Orvane-6 MIDI 1 24:0");
    midi->addDestination("Thru 14:0");
    midi->addDestination("Orvane-6:Orvane-6 MIDI 1 24:0");
    int polls = 0;
    midiHooks().requestGlobalDump.set([&] { ++polls; });
    MIDI_Port_Module::GetDeviceNames();

    MIDI_Port_Module::Search_Synth_Ports();
    EXPECT_EQ(MIDI_Module::MIDI_IN_NUMBER, 1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_NUMBER, 1);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, "Orvane-6:Orvane-6 MIDI 1");
    EXPECT_EQ(midi->connectionsTo("Orvane-6:Orvane-6 MIDI 1 24:0"), 1);
    EXPECT_EQ(polls, 1);
}

TEST_F(MidiPortsTest, SearchOverListingsAsAlsaAndJackGiveThem)
{
    struct Listing
    {
        const char *system;
        std::vector<std::string> sources;
        std::vector<std::string> destinations;
        std::vector<std::string> expectedInputs; // display names, the editor's own left out
        const char *input;                       // the synthesizer's, chosen by the search
        const char *output;
    };
    const Listing listings[] = {
        {"ALSA",
         {"Midi Through:Midi Through Port-0 14:0", "Keys:Keys MIDI 1 20:0",
          "Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane6 Editor:Orvane6 Editor 128:0",
          "Orvane-6:Orvane-6 MIDI 2 24:1"},
         {"Midi Through:Midi Through Port-0 14:0", "Orvane-6:Orvane-6 MIDI 1 24:0",
          "Orvane-6:Orvane-6 MIDI 2 24:1", "Orvane6 Editor:Orvane6 Editor 129:0"},
         {"Midi Through:Midi Through Port-0", "Keys:Keys MIDI 1", "Orvane-6:Orvane-6 MIDI 1",
          "Orvane-6:Orvane-6 MIDI 2"},
         "Orvane-6:Orvane-6 MIDI 2",  // of several inputs the last
         "Orvane-6:Orvane-6 MIDI 1"}, // of several outputs the first
        {"JACK",
         {"system:midi_capture_1", "Orvane6 Editor-02:out", "a2j:Keys [20] (capture): Keys MIDI 1",
          "Orvane-6-01:out"},
         {"system:midi_playback_1", "Orvane6 Editor-01:in", "Orvane-6:in",
          "a2j:Keys [20] (playback): Keys MIDI 1"},
         {"system:midi_capture_1", "a2j:Keys [20] (capture): Keys MIDI 1", "Orvane-6-01:out"},
         "Orvane-6-01:out",
         "Orvane-6:in"},
        {"JACK, no synthesizer",
         {"system:midi_capture_1", "Orvane-66:out", "Keys:Orvane-6"},
         {"system:midi_playback_1", "Orvane-6 Editor:in"},
         {"system:midi_capture_1", "Orvane-66:out", "Keys:Orvane-6"},
         "",
         ""},
    };
    int polls = 0;
    midiHooks().requestGlobalDump.set([&] { ++polls; });
    for (const Listing &listing : listings) {
        SCOPED_TRACE(listing.system);
        auto backend = std::make_unique<InProcessMidiBackend>();
        for (const auto &name : listing.sources)
            backend->addSource(name);
        for (const auto &name : listing.destinations)
            backend->addDestination(name);
        MIDI_Port_Module::setBackend(std::move(backend));
        MIDI_Module::Reset_State();
        polls = 0;

        MIDI_Port_Module::GetDeviceNames();
        std::vector<std::string> inputs;
        for (int n = 1; n <= MIDI_Module::MIDIPORT_IN_COUNT; ++n)
            inputs.push_back(MIDI_Module::MIDIPORT_IN_NAME[static_cast<std::size_t>(n)]);
        EXPECT_EQ(inputs, listing.expectedInputs);

        MIDI_Port_Module::Search_Synth_Ports();
        EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, listing.input);
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, listing.output);
        EXPECT_EQ(MIDI_Port_Module::isInputOpen(), *listing.input != 0);
        EXPECT_EQ(MIDI_Port_Module::isOutputOpen(), *listing.output != 0);
        EXPECT_EQ(polls, *listing.output != 0 ? 1 : 0) << "the on-line test follows a found output";
    }
}

TEST_F(MidiPortsTest, StartUpSearchesOneSecondLater)
{
    midi->addSource("Orvane-6:Orvane-6 MIDI 1 24:0");
    midi->addDestination("Orvane-6:Orvane-6 MIDI 1 24:0");
    MIDI_Port_Module::Initialize_MIDI();
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    EXPECT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, 20000));
    EXPECT_TRUE(MIDI_Port_Module::isInputOpen());
}

// Once a quit has begun, the MIDI system may stand still, where opening or closing a port would
// wait for good: neither the start-up search that comes due nor the watch touches a port, also
// where the synthesizer's ports come meanwhile. The user stays (the quit is called off): the
// search that came due runs, and the editor connects.
TEST_F(MidiPortsTest, AQuitThatHasBegunKeepsTheSearchAndTheWatchFromThePortsUntilCalledOff)
{
    const std::string port = "Orvane-6:Orvane-6 MIDI 1 24:0";
    MIDI_Module::MIDI_OUT_STRING = "Orvane-6:Orvane-6 MIDI 1";
    MIDI_Module::MIDI_IN_STRING = "Orvane-6:Orvane-6 MIDI 1";
    MIDI_Port_Module::Initialize_MIDI();
    ASSERT_FALSE(MIDI_Port_Module::isOutputOpen());
    MIDI_Port_Module::beginQuit();
    midi->addSource(port);
    midi->addDestination(port);
    // The search is due a second after the start, the watch looks every second.
    EXPECT_FALSE(waitUntil(
        [&] { return midi->openOutputs(port) > 0 || midi->connectionsTo(port) > 0; }, 2500));
    EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
    EXPECT_FALSE(MIDI_Port_Module::isInputOpen());

    MIDI_Port_Module::callOffQuit();
    EXPECT_TRUE(waitUntil(
        [] { return MIDI_Port_Module::isOutputOpen() && MIDI_Port_Module::isInputOpen(); }, 20000));
    EXPECT_EQ(midi->openOutputs(port), 1);
    MIDI_Port_Module::ClosePorts();
}

// The MIDI system ends under the editor (a JACK server stopped) and answers again later with
// the synthesizer's and the keyboard's ports, found by the watch, by a send, or by the start-up
// search: every port is closed at once and the status names the system; the choices stay,
// nothing is sent meanwhile; once it answers, the watch opens all three ports again and polls.
TEST_F(MidiPortsTest, AMidiSystemThatEndsIsEveryPortGoneUntilItAnswersAgain)
{
    const std::string synth = MIDI_Port_Module::SynthesizerName;
    const struct
    {
        const char *finder;
        std::function<void()> find;
    } finders[] = {
        {"the watch", [] {}},
        {"a send", [] { MIDI_Port_Module::MIDIActionOutCC(0xB0, 74, 1); }},
        {"the start-up search", [] { MIDI_Port_Module::Search_Synth_Ports(); }},
    };
    for (const auto &finder : finders) {
        SCOPED_TRACE(finder.finder);
        freshSystemWithTheSynthesizerAndKeys();
        int polls = 0;
        int found = 0;
        midiHooks().requestGlobalDump.set([&] { ++polls; });
        midiHooks().synthesizerFound.set([&] { ++found; });
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        ASSERT_TRUE(MIDI_Port_Module::isOutputOpen());
        ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());

        midi->setAnswering(false);
        finder.find();
        clock.advance(1000);
        EXPECT_EQ(MIDI_Port_Module::problemText(),
                  "in-process has stopped: the editor connects again when it answers");
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
        EXPECT_FALSE(MIDI_Port_Module::isInputOpen());
        EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(midi->openOutputs(synth), 0);
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, synth);
        EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, synth);
        EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "Keys");
        midi->clearReceived();
        MIDI_Port_Module::MIDIActionOutCC(0xB0, 74, 2);
        clock.advance(3000);
        EXPECT_TRUE(midi->received(synth).empty());
        EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());

        polls = found = 0;
        midi->setAnswering(true);
        clock.advance(1000);
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        EXPECT_EQ(midi->openOutputs(synth), 1);
        EXPECT_EQ(midi->connectionsTo(synth), 1);
        EXPECT_EQ(midi->connectionsTo("Keys"), 1);
        EXPECT_EQ(polls, 1);
        EXPECT_EQ(found, 1);
        MIDI_Port_Module::KillMIDI();
    }
}

// The keyboard chosen is tried by the watch every second until its port opens, as the
// synthesizer's are: where its client comes back after the MIDI system (as a bridge for a
// hardware keyboard starts after the server), where the system ended and another answered before
// the watch's next look (a quick restart: every port opened before is gone), where the keyboard
// alone went and came back, and where the lists come back in another order. Its notes then reach
// the synthesizer again.
TEST_F(MidiPortsTest, TheKeyboardIsTriedEverySecondUntilItOpensWheneverItWent)
{
    const std::string synth = MIDI_Port_Module::SynthesizerName;
    const struct
    {
        const char *name;
        std::function<void(InProcessMidiBackend &, ManualClock &)> away;
    } ways[] = {
        {"its client comes back after the system",
         [](InProcessMidiBackend &system, ManualClock &clock) {
             system.setAnswering(false);
             clock.advance(1000);
             system.removeSource("Keys");
             system.setAnswering(true);
             clock.advance(1000);
             EXPECT_TRUE(MIDI_Port_Module::isOutputOpen()) << "the synthesizer is back first";
             EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
             clock.advance(3000);
             system.addSource("Keys");
         }},
        {"the system answers again before the watch looks",
         [](InProcessMidiBackend &system, ManualClock &) {
             system.setAnswering(false);
             system.setAnswering(true);
         }},
        {"the keyboard alone goes and comes back",
         [](InProcessMidiBackend &system, ManualClock &clock) {
             system.removeSource("Keys");
             clock.advance(1000);
             EXPECT_EQ(MIDI_Port_Module::problemText(), "Keyboard input \"Keys\" has gone away");
             EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
             system.addSource("Keys");
         }},
        {"the lists come back in another order",
         [synth](InProcessMidiBackend &system, ManualClock &clock) {
             system.setAnswering(false);
             clock.advance(1000);
             system.removeSource(synth);
             system.removeSource("Keys");
             system.addSource("Keys");
             system.addSource(synth);
             system.setAnswering(true);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        freshSystemWithTheSynthesizerAndKeys();
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());

        way.away(*midi, clock);
        clock.advance(1000);
        EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(midi->connectionsTo("Keys"), 1);
        EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, "Keys");
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        midi->clearReceived();
        midi->play("Keys", {0x90, 60, 100});
        QCoreApplication::processEvents();
        EXPECT_EQ(midi->received(synth), (std::vector<Bytes>{{0x90, 60, 100}}))
            << "the keyboard's note reaches the synthesizer";
        MIDI_Port_Module::KillMIDI();
    }
}

// Two interfaces of one model: ALSA lists them under one name once their addresses are left
// out. With the synthesizer on one and the keyboard chosen on the other, the keyboard opens and
// its notes reach the synthesizer, and the watch opens it again when it was unplugged and came
// back. Only the synthesizer's input port itself is refused as the keyboard, and the status says
// why until the keyboard is turned off.
TEST_F(MidiPortsTest, OfTwoInterfacesOfOneNameTheOneNotTheSynthesizersInputServesAsTheKeyboard)
{
    const struct
    {
        const char *what;
        std::string name;
        bool synthOnTheFirst;
    } cases[] = {
        {"the synthesizer on the first, the keyboard on the second", "USB MIDI", true},
        {"the synthesizer on the second, the keyboard on the first", "USB MIDI", false},
        {"a name outside ASCII", "Flügel-Schnittstelle ▲", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = c.name + " 24:0";
        const std::string second = c.name + " 28:0";
        const std::string synth = c.synthOnTheFirst ? first : second;
        const std::string keys = c.synthOnTheFirst ? second : first;
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        for (const std::string &raw : {first, second}) {
            midi->addSource(raw);
            midi->addDestination(raw);
        }
        saveChoice("", "", "");
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        // Numbers of the listing, as MIDI Setup gives them.
        const auto number = [&](const std::string &raw) { return raw == first ? 0 : 1; };
        MIDI_Module::MIDI_OUT_NUMBER = MIDI_Module::MIDI_IN_NUMBER = number(synth);
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        MIDI_Port_Module::MIDI_IN_ACTIVATE();
        const auto notesReachTheSynthesizer = [&] {
            midi->clearReceived();
            midi->play(keys, {0x90, 60, 100});
            QCoreApplication::processEvents();
            return midi->received(synth) == std::vector<Bytes>{{0x90, 60, 100}};
        };

        // The synthesizer's own input port: refused, and said so.
        MIDI_Module::MIDI_KBD_NUMBER = number(synth);
        MIDI_Port_Module::MIDI_KBD_ACTIVATE();
        EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(midi->connectionsTo(synth), 1) << "open as the synthesizer's input only";
        EXPECT_EQ(MIDI_Port_Module::problemText(),
                  "Keyboard input \"" + c.name +
                      "\" is the synthesizer's MIDI input port: choose another port for the "
                      "keyboard in MIDI Setup");
        // Turned off, as MIDI Setup turns it off: nothing is left to say.
        MIDI_Port_Module::MIDI_KBD_DEACTIVATE();
        MIDI_Module::MIDI_KBD_STRING.clear();
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");

        MIDI_Module::MIDI_KBD_NUMBER = number(keys);
        MIDI_Port_Module::MIDI_KBD_ACTIVATE();
        EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, c.name);
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        EXPECT_EQ(midi->connectionsTo(keys), 1);
        EXPECT_EQ(midi->connectionsTo(synth), 1);
        EXPECT_TRUE(notesReachTheSynthesizer());

        // Unplugged, and plugged in again (listed last, as under a new address).
        midi->removeSource(keys);
        clock.advance(1000);
        EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(MIDI_Port_Module::problemText(),
                  "Keyboard input \"" + c.name + "\" has gone away");
        midi->addSource(keys);
        clock.advance(1000);
        EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        EXPECT_EQ(midi->connectionsTo(keys), 1);
        EXPECT_EQ(midi->connectionsTo(synth), 1);
        EXPECT_TRUE(notesReachTheSynthesizer());
        MIDI_Port_Module::KillMIDI();
    }
}

// Two synthesizers whose ports carry one name (two of one model, or two clients JACK told apart
// by a number): the editor polls on the output it found and takes as the synthesizer's input
// the port on which the answer arrives, whatever the order of the listing, and listens to the
// other synthesizer no more. Only the synthesizer polled answers; the other one answers Polls
// too, or stays silent.
TEST_F(MidiPortsTest, OfTwoSynthesizersOfOnePortNameTheInputIsTheOneThePollsAnswerArrivesOn)
{
    const struct
    {
        const char *what;
        // The polled synthesizer's ports and the other's: its output (the editor's input)
        // and its input (the editor's output).
        std::string polledOut, polledIn, otherOut, otherIn;
        // Listed: the other's output before or after the polled one's.
        bool otherListedFirst;
        bool otherAnswers;
    } cases[] = {
        {"ALSA, the other listed after", "Orvane-6:Orvane-6 MIDI 1 24:0",
         "Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane-6:Orvane-6 MIDI 1 28:0",
         "Orvane-6:Orvane-6 MIDI 1 28:0", false, true},
        {"ALSA, the other listed after and silent", "Orvane-6:Orvane-6 MIDI 1 24:0",
         "Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane-6:Orvane-6 MIDI 1 28:0",
         "Orvane-6:Orvane-6 MIDI 1 28:0", false, false},
        {"JACK, the other's output listed first", "Orvane-6-03:out", "Orvane-6:in",
         "Orvane-6-01:out", "Orvane-6-02:in", true, true},
        {"JACK, the other listed after", "Orvane-6-01:out", "Orvane-6:in", "Orvane-6-03:out",
         "Orvane-6-02:in", false, true},
        {"names outside ASCII", "Orvane-6:Flügel ▲ 24:0", "Orvane-6:Flügel ▲ 24:0",
         "Orvane-6:Flügel ▲ 28:0", "Orvane-6:Flügel ▲ 28:0", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        midi->addSource("Keys");
        for (const std::string &out : c.otherListedFirst
                                          ? std::vector<std::string>{c.otherOut, c.polledOut}
                                          : std::vector<std::string>{c.polledOut, c.otherOut})
            midi->addSource(out);
        // The editor's output: the first synthesizer's port found.
        midi->addDestination(c.polledIn);
        midi->addDestination(c.otherIn);
        SimulatedSynthInProcess polled(*midi, c.polledOut, c.polledIn);
        SimulatedSynthInProcess other(*midi, c.otherOut, c.otherIn);
        other.synth.setSilent(!c.otherAnswers);
        saveChoice("", "", "");
        TransferLink::setOffLine();

        // A first start: the search finds the synthesizer's ports a second later and polls.
        MIDI_Port_Module::Initialize_MIDI();
        EXPECT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, 20000)) << "ON-LINE";
        EXPECT_EQ(midi->openOutputs(c.polledIn), 1);
        EXPECT_EQ(midi->connectionsTo(c.polledOut), 1) << "the input the answer arrives on";
        EXPECT_EQ(midi->connectionsTo(c.otherOut), 0);
        const int row = MIDI_Port_Module::inputPortNumber();
        ASSERT_GE(row, 0);
        EXPECT_EQ(MIDI_Module::MIDIPORT_IN_NAME[static_cast<std::size_t>(row + 1)],
                  MIDI_Port_Module::displayName(c.polledOut));
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        // What the synthesizer polled sends reaches the editor from now on, the other's not.
        int dumps = 0;
        midiHooks().traffic.set([&](bool out, const Bytes &) { dumps += out ? 0 : 1; });
        midi->play(c.otherOut, SimulatedSynth::globalDump());
        midi->play(c.polledOut, SimulatedSynth::globalDump());
        processEvents();
        EXPECT_EQ(dumps, 1);
        midiHooks().traffic.reset();

        // Quit, and started again on the same settings: the same pair from the start on, kept
        // by the search.
        MIDI_Port_Module::KillMIDI();
        MIDI_Module::Reset_State();
        TransferLink::setOffLine();
        MIDI_Port_Module::Initialize_MIDI();
        EXPECT_EQ(midi->connectionsTo(c.polledOut), 1) << "opened at start-up";
        EXPECT_EQ(midi->openOutputs(c.polledIn), 1) << "opened at start-up";
        EXPECT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, 20000)) << "ON-LINE";
        EXPECT_EQ(midi->connectionsTo(c.polledOut), 1);
        EXPECT_EQ(midi->connectionsTo(c.otherOut), 0);
        EXPECT_EQ(midi->openOutputs(c.polledIn), 1);
        EXPECT_EQ(midi->openOutputs(c.otherIn), 0);
        MIDI_Port_Module::KillMIDI();
    }
}

// Two interfaces of one model, listed under one name once their addresses are left out: the
// synthesizer on one, the keyboard on the other. The editor quit and started again on the same
// settings comes back on the interfaces it used (also where they were plugged in again under
// other addresses), and the keyboard on the other one: a control change reaches the
// synthesizer's interface only, a note played on the keyboard's reaches the synthesizer.
TEST_F(MidiPortsTest, OfTwoInterfacesOfOneNameARestartComesBackOnTheInterfacesItUsed)
{
    const struct
    {
        const char *what;
        std::string name;
        bool synthOnTheFirst;
        // The addresses at the second start (plugged in again), or empty for the same.
        const char *firstAgain;
        const char *secondAgain;
    } cases[] = {
        {"the synthesizer on the first", "USB MIDI", true, "", ""},
        {"the synthesizer on the second", "USB MIDI", false, "", ""},
        {"plugged in again under other addresses", "USB MIDI", true, " 36:0", " 40:0"},
        {"a name outside ASCII", "Flügel-Schnittstelle ▲", true, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string first = c.name + " 24:0";
        std::string second = c.name + " 28:0";
        const auto offer = [&] {
            auto backend = std::make_unique<InProcessMidiBackend>();
            midi = backend.get();
            MIDI_Port_Module::setBackend(std::move(backend));
            midi->addSource("Keys");
            for (const std::string &raw : {first, second}) {
                midi->addSource(raw);
                midi->addDestination(raw);
            }
        };
        offer();
        saveChoice("", "", "");
        MIDI_Port_Module::Initialize_MIDI();
        // Chosen as MIDI Setup chooses them: by their rows.
        const auto row = [&](const std::string &raw) { return raw == first ? 1 : 2; };
        MIDI_Module::MIDI_OUT_NUMBER = row(c.synthOnTheFirst ? first : second) - 1;
        MIDI_Module::MIDI_IN_NUMBER = row(c.synthOnTheFirst ? first : second);
        MIDI_Module::MIDI_KBD_NUMBER = row(c.synthOnTheFirst ? second : first);
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        MIDI_Port_Module::MIDI_IN_ACTIVATE();
        MIDI_Port_Module::MIDI_KBD_ACTIVATE();
        ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        MIDI_Port_Module::KillMIDI();

        // Quit, and started again: the same settings, the same interfaces.
        MIDI_Module::Reset_State();
        if (*c.firstAgain) {
            first = c.name + c.firstAgain;
            second = c.name + c.secondAgain;
        }
        offer();
        MIDI_Port_Module::Initialize_MIDI();
        const std::string &synth = c.synthOnTheFirst ? first : second;
        const std::string &keys = c.synthOnTheFirst ? second : first;
        EXPECT_EQ(midi->openOutputs(synth), 1);
        EXPECT_EQ(midi->openOutputs(keys), 0);
        EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, c.name);
        EXPECT_EQ(midi->connectionsTo(synth), 1) << "the synthesizer's input";
        EXPECT_EQ(midi->connectionsTo(keys), 1) << "the keyboard";
        MIDI_Port_Module::MIDIActionOutCC(0xB0, 7, 100);
        EXPECT_EQ(midi->received(synth), std::vector<Bytes>{Bytes({0xB0, 7, 100})});
        EXPECT_EQ(midi->received(keys), std::vector<Bytes>{});
        midi->clearReceived();
        midi->play(keys, {0x90, 60, 100});
        processEvents();
        EXPECT_EQ(midi->received(synth), std::vector<Bytes>{Bytes({0x90, 60, 100})});
        MIDI_Port_Module::KillMIDI();
    }
}

// Units of the synthesizer's model whose ports all carry its name (two of one model over ALSA, or
// clients JACK told apart by a number), one of them answering: the search polls each of their
// outputs in turn, listening on each of their inputs, until the answer comes, whatever the order
// of the listing and however late that unit first answers (past the quick Polls, to the watch's
// later ones). The editor is then ON-LINE on the output polled for the answer and the input it
// arrived on, the other units' ports closed, and stays on that pair; started again, it comes
// back on it at once.
TEST_F(MidiPortsTest, OfUnitsOfTheSynthesizersNameTheSearchPollsEachUntilOneAnswersAndKeepsThePair)
{
    using Port = std::pair<std::string, std::string>; // the unit's output and input
    const Port alsa[] = {{"Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane-6:Orvane-6 MIDI 1 24:0"},
                         {"Orvane-6:Orvane-6 MIDI 1 28:0", "Orvane-6:Orvane-6 MIDI 1 28:0"}};
    const Port jack[] = {{"Orvane-6:out", "Orvane-6:in"}, {"Orvane-6-01:out", "Orvane-6-01:in"}};
    const struct
    {
        const char *what;
        std::vector<Port> units; // their inputs (the editor's outputs) listed in this order
        bool outputsListedBackwards;
        std::size_t answering;
        // When the answering unit first answers, on the clock from the search's first Poll.
        int answersFrom;
        bool startedAgain;
    } cases[] = {
        {"ALSA, the silent unit listed first", {alsa[0], alsa[1]}, false, 1, 0, true},
        {"ALSA, the answering unit listed first", {alsa[0], alsa[1]}, false, 0, 0, false},
        {"JACK, the silent unit listed first", {jack[0], jack[1]}, false, 1, 0, true},
        {"JACK, the silent unit's output listed last", {jack[0], jack[1]}, true, 1, 0, false},
        {"the answering unit answers first long after the search began",
         {alsa[0], alsa[1]},
         false,
         1,
         20000,
         false},
        {"three units, names outside ASCII, the answering one listed last",
         {{"Orvane-6:Flügel ▲ 24:0", "Orvane-6:Flügel ▲ 24:0"},
          {"Orvane-6:Flügel ▲ 28:0", "Orvane-6:Flügel ▲ 28:0"},
          {"Orvane-6:Flügel ▲ 32:0", "Orvane-6:Flügel ▲ 32:0"}},
         false,
         2,
         0,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        midi->addSource("Keys");
        std::vector<Port> outputs = c.units;
        if (c.outputsListedBackwards)
            std::reverse(outputs.begin(), outputs.end());
        for (const Port &unit : outputs)
            midi->addSource(unit.first);
        for (const Port &unit : c.units)
            midi->addDestination(unit.second);
        SynthesizerUnits units(*midi);
        std::vector<SynthesizerUnits::Unit *> unit;
        for (std::size_t n = 0; n < c.units.size(); ++n)
            unit.push_back(&units.add(c.units[n].first, c.units[n].second,
                                      n == c.answering && c.answersFrom == 0));
        SynthesizerUnits::Unit &answering = *unit[c.answering];
        saveChoice("", "", "");
        TransferLink::setOffLine();
        ManualClock clock;

        // A first start: the search finds the units' ports a second later and polls.
        MIDI_Port_Module::Initialize_MIDI();
        ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, 20000));
        const auto answersFromThen = [&](int passed) {
            if (passed >= c.answersFrom)
                answering.synth.setSilent(false);
        };
        if (!units.runUntil(
                clock, c.answersFrom + 70000, [] { return TransferLink::isOnLine(); },
                answersFromThen)) {
            ADD_FAILURE() << "never ON-LINE; Polls to the silent unit listed first: "
                          << units.polls(*unit[0])
                          << ", to the answering one: " << units.polls(answering);
            MIDI_Port_Module::KillMIDI();
            continue;
        }
        const auto onThePair = [&] {
            EXPECT_TRUE(TransferLink::isOnLine()) << "ON-LINE";
            for (const SynthesizerUnits::Unit *other : unit) {
                const bool paired = other == &answering;
                EXPECT_EQ(midi->openOutputs(other->in), paired ? 1 : 0) << other->in;
                EXPECT_EQ(midi->connectionsTo(other->out), paired ? 1 : 0) << other->out;
            }
            EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, MIDI_Port_Module::displayName(answering.in));
            EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, MIDI_Port_Module::displayName(answering.out));
            EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        };
        onThePair();
        // The pair stays: the watch polls no other unit from now on.
        midi->clearReceived();
        units.runFor(clock, 10000);
        onThePair();
        for (const SynthesizerUnits::Unit *other : unit)
            EXPECT_EQ(units.polls(*other), 0) << other->in;
        midi->play(answering.out, SimulatedSynth::globalDump());
        ManualClock::handleEvents();
        EXPECT_TRUE(TransferLink::isOnLine());

        if (c.startedAgain) {
            // Quit, and started again on the same settings: the pair from the start on, and
            // the search's Poll goes to its output first.
            MIDI_Port_Module::KillMIDI();
            MIDI_Module::Reset_State();
            TransferLink::setOffLine();
            midi->clearReceived();
            MIDI_Port_Module::Initialize_MIDI();
            EXPECT_EQ(midi->openOutputs(answering.in), 1) << "opened at start-up";
            EXPECT_EQ(midi->connectionsTo(answering.out), 1) << "opened at start-up";
            EXPECT_TRUE(units.untilOnLine()) << "ON-LINE";
            onThePair();
            for (const SynthesizerUnits::Unit *other : unit) {
                if (other != &answering) {
                    EXPECT_EQ(units.polls(*other), 0) << other->in;
                }
            }
        }
        MIDI_Port_Module::KillMIDI();
    }
}

// Two units of the synthesizer's name, the one listed first answering each message more than a
// second late, the other switched off. A Poll asked for outside the search while it waits for the
// first unit's answer (MIDI Setup's Poll button, its look at ports that changed or its showing,
// each a Poll of their own, or the settings page's request, which is answered alike) would reach
// that unit a second time, and its second answer, late too,
// come while the search asks the silent unit again alone: taken as the silent unit's. The search
// takes such a Poll as its own, so the editor ends ON-LINE with the unit that answers, both ways.
TEST_F(MidiPortsTest, APollAskedForOutsideTheSearchNeverPairsTheEditorWithASilentUnit)
{
    using Port = std::pair<std::string, std::string>;
    const struct
    {
        const char *what;
        Port answering, silent;
        // How long after the search's Poll of the answering unit the other Poll is asked for.
        int after;
        // The settings page's request instead of a Poll.
        bool settingsPage;
    } cases[] = {
        {"ALSA, 100 ms after",
         {"Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane-6:Orvane-6 MIDI 1 24:0"},
         {"Orvane-6:Orvane-6 MIDI 1 28:0", "Orvane-6:Orvane-6 MIDI 1 28:0"},
         100,
         false},
        {"JACK, 100 ms after",
         {"Orvane-6:out", "Orvane-6:in"},
         {"Orvane-6-01:out", "Orvane-6-01:in"},
         100,
         false},
        {"JACK, 600 ms after",
         {"Orvane-6:out", "Orvane-6:in"},
         {"Orvane-6-01:out", "Orvane-6-01:in"},
         600,
         false},
        {"JACK, the settings page 100 ms after",
         {"Orvane-6:out", "Orvane-6:in"},
         {"Orvane-6-01:out", "Orvane-6-01:in"},
         100,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        for (const Port &unit : {c.answering, c.silent}) {
            midi->addSource(unit.first);
            midi->addDestination(unit.second);
        }
        SynthesizerUnits units(*midi);
        SynthesizerUnits::Unit &answering = units.add(c.answering.first, c.answering.second, true);
        SynthesizerUnits::Unit &silent = units.add(c.silent.first, c.silent.second, false);
        answering.late = 1200;
        saveChoice("", "", "");
        TransferLink::setOffLine();
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, 20000));

        bool wrongPair = false;
        const auto onTheAnsweringOutput = [&] {
            return midi->openOutputs(answering.in) == 1 && midi->openOutputs(silent.in) == 0;
        };
        int polledAt = -1;
        bool asked = false;
        EXPECT_TRUE(units.runUntil(
            clock, 40000,
            [&] {
                wrongPair = wrongPair || (TransferLink::isOnLine() && !onTheAnsweringOutput());
                return TransferLink::isOnLine();
            },
            [&](int passed) {
                if (polledAt < 0 && units.polls(answering) > 0)
                    polledAt = passed;
                if (!asked && polledAt >= 0 && passed >= polledAt + c.after) {
                    asked = true;
                    if (c.settingsPage)
                        KVL_MIDI_Module::Dump_Request(
                            static_cast<int>(SysexMessage::Request::Globals), 0, 0);
                    else
                        MIDI_Module::Poll();
                }
            }))
            << "never ON-LINE";
        EXPECT_TRUE(asked);
        EXPECT_FALSE(wrongPair) << "ON-LINE with the silent unit's output";
        EXPECT_TRUE(onTheAnsweringOutput()) << "the output is the answering unit's";
        EXPECT_EQ(midi->connectionsTo(answering.out), 1);
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, MIDI_Port_Module::displayName(answering.in));
        midi->clearReceived();
        units.look();
        MIDI_Port_Module::MIDIActionOutCC(0xB0, 7, 100);
        EXPECT_EQ(midi->received(answering.in), std::vector<Bytes>{Bytes({0xB0, 7, 100})});
        EXPECT_EQ(midi->received(silent.in), std::vector<Bytes>{});
        MIDI_Port_Module::KillMIDI();
    }
}

// Two units of the synthesizer's name, the one listed first switched off behind its interface,
// the other answering each message more than a second after it reached it: later than the window
// the search gives each output, so that its answer may arrive once the next round has polled the
// silent unit (whether it does hangs on when the search began between two looks of the watch). The
// editor ends ON-LINE with the unit that answers, both ways, and stays so: what it sends reaches
// that unit alone, and an edit-buffer request brings its answer, late as it is.
TEST_F(MidiPortsTest, AUnitThatAnswersMoreThanASecondLateIsPairedWithItsOwnOutput)
{
    using Port = std::pair<std::string, std::string>;
    const Port alsa[] = {{"Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane-6:Orvane-6 MIDI 1 24:0"},
                         {"Orvane-6:Orvane-6 MIDI 1 28:0", "Orvane-6:Orvane-6 MIDI 1 28:0"}};
    const Port jack[] = {{"Orvane-6:out", "Orvane-6:in"}, {"Orvane-6-01:out", "Orvane-6-01:in"}};
    const struct
    {
        const char *what;
        Port silent, answering;
        int late;
        // How long after the watch began the search began, on the test's clock.
        int searchAfter;
    } cases[] = {
        {"ALSA, 1.2 s late, the search just before a look", alsa[0], alsa[1], 1200, 900},
        {"ALSA, 1.2 s late, the search just after a look", alsa[0], alsa[1], 1200, 0},
        {"ALSA, 1.3 s late", alsa[0], alsa[1], 1300, 800},
        {"JACK, 1.25 s late", jack[0], jack[1], 1250, 850},
        {"ALSA, 2.5 s late", alsa[0], alsa[1], 2500, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        midi->addSource("Keys");
        for (const Port &unit : {c.silent, c.answering}) {
            midi->addSource(unit.first);
            midi->addDestination(unit.second);
        }
        SynthesizerUnits units(*midi);
        SynthesizerUnits::Unit &silent = units.add(c.silent.first, c.silent.second, false);
        SynthesizerUnits::Unit &answering = units.add(c.answering.first, c.answering.second, true);
        answering.late = c.late;
        saveChoice("", "", "");
        TransferLink::setOffLine();
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        // The search's own second runs on the system's clock.
        clock.advance(c.searchAfter);
        ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, 20000));

        // ON-LINE only with the pair: never with the silent unit's output.
        bool wrongPair = false;
        const auto onTheAnsweringOutput = [&] {
            return midi->openOutputs(answering.in) == 1 && midi->openOutputs(silent.in) == 0;
        };
        EXPECT_TRUE(units.runUntil(clock, 40000, [&] {
            wrongPair = wrongPair || (TransferLink::isOnLine() && !onTheAnsweringOutput());
            return TransferLink::isOnLine();
        })) << "never ON-LINE";
        EXPECT_FALSE(wrongPair) << "ON-LINE with the silent unit's output";
        const auto onThePair = [&] {
            EXPECT_TRUE(onTheAnsweringOutput()) << "the output is the answering unit's";
            EXPECT_EQ(midi->connectionsTo(answering.out), 1);
            EXPECT_EQ(midi->connectionsTo(silent.out), 0);
            EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, MIDI_Port_Module::displayName(answering.in));
            EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, MIDI_Port_Module::displayName(answering.out));
        };
        onThePair();

        // It stays so; what the editor sends reaches the unit that answers.
        units.runFor(clock, 30000);
        EXPECT_TRUE(TransferLink::isOnLine());
        onThePair();
        midi->clearReceived();
        units.look();
        MIDI_Port_Module::MIDIActionOutCC(0xB0, 7, 100);
        EXPECT_EQ(midi->received(answering.in), std::vector<Bytes>{Bytes({0xB0, 7, 100})});
        EXPECT_EQ(midi->received(silent.in), std::vector<Bytes>{});

        // An edit-buffer request: OFF-LINE until its late answer, then ON-LINE again.
        KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer), 0, 0);
        EXPECT_TRUE(units.runUntil(clock, c.late + 3000, [] { return TransferLink::isOnLine(); }))
            << "the edit buffer's answer";
        onThePair();
        EXPECT_EQ(units.polls(silent), 0) << "the silent unit is polled no more";
        MIDI_Port_Module::KillMIDI();
    }
}

// A unit unplugged while the search polls it (its ports gone, with the search's Poll on its way
// or answered by nobody): the search goes on with the others, and the editor is ON-LINE with the
// one that answers, also where the gone unit's output was the input the search took for the
// synthesizer's. With every unit gone, nothing hangs and the editor is OFF-LINE, saying so.
TEST_F(MidiPortsTest, AUnitUnpluggedWhileTheSearchPollsItLeavesTheSearchToTheOthers)
{
    using Port = std::pair<std::string, std::string>;
    const Port alsa[] = {{"Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane-6:Orvane-6 MIDI 1 24:0"},
                         {"Orvane-6:Orvane-6 MIDI 1 28:0", "Orvane-6:Orvane-6 MIDI 1 28:0"}};
    const Port jack[] = {{"Orvane-6:out", "Orvane-6:in"}, {"Orvane-6-01:out", "Orvane-6-01:in"}};
    const struct
    {
        const char *what;
        Port polledFirst;
        Port other;
        bool outputsListedBackwards;
        bool otherGoesToo;
    } cases[] = {
        {"ALSA", alsa[0], alsa[1], false, false},
        {"JACK, the gone unit's output the synthesizer's input", jack[0], jack[1], true, false},
        {"every unit gone", jack[0], jack[1], false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        midi->setGonePortsTakeMessages(true);
        const Port sources[] = {c.outputsListedBackwards ? c.other : c.polledFirst,
                                c.outputsListedBackwards ? c.polledFirst : c.other};
        for (const Port &port : sources)
            midi->addSource(port.first);
        midi->addDestination(c.polledFirst.second);
        midi->addDestination(c.other.second);
        SynthesizerUnits units(*midi);
        SynthesizerUnits::Unit &gone = units.add(c.polledFirst.first, c.polledFirst.second, false);
        SynthesizerUnits::Unit &answering = units.add(c.other.first, c.other.second, true);
        saveChoice("", "", "");
        TransferLink::setOffLine();
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, 20000));
        ASSERT_EQ(units.polls(gone), 1) << "the search polled the unit listed first";

        midi->removeSource(gone.out);
        midi->removeDestination(gone.in);
        if (c.otherGoesToo) {
            midi->removeSource(answering.out);
            midi->removeDestination(answering.in);
            units.runFor(clock, 10000);
            EXPECT_FALSE(TransferLink::isOnLine());
            EXPECT_FALSE(MIDI_Port_Module::isOutputOpen());
            EXPECT_NE(MIDI_Port_Module::problemText().find("has gone away"), std::string::npos)
                << MIDI_Port_Module::problemText();
            MIDI_Port_Module::KillMIDI();
            continue;
        }
        EXPECT_TRUE(units.runUntil(clock, 10000, [] { return TransferLink::isOnLine(); }))
            << "ON-LINE with the unit left";
        EXPECT_EQ(midi->openOutputs(answering.in), 1);
        EXPECT_EQ(midi->connectionsTo(answering.out), 1);
        EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, MIDI_Port_Module::displayName(answering.in));
        EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, MIDI_Port_Module::displayName(answering.out));
        EXPECT_EQ(MIDI_Port_Module::problemText(), "");
        MIDI_Port_Module::KillMIDI();
    }
}

// The user chooses ports in MIDI Setup while the search still polls units of the synthesizer's
// name, none of which has answered: the choice stands. No other unit is polled from then on, and
// an answer on another unit's input changes nothing.
TEST_F(MidiPortsTest, PortsChosenWhileTheSearchGoesOnStayChosen)
{
    const std::pair<std::string, std::string> ports[] = {{"Orvane-6:out", "Orvane-6:in"},
                                                         {"Orvane-6-01:out", "Orvane-6-01:in"}};
    for (const auto &[out, in] : ports) {
        midi->addSource(out);
        midi->addDestination(in);
    }
    SynthesizerUnits units(*midi);
    SynthesizerUnits::Unit &chosen = units.add(ports[0].first, ports[0].second, false);
    SynthesizerUnits::Unit &other = units.add(ports[1].first, ports[1].second, false);
    saveChoice("", "", "");
    TransferLink::setOffLine();
    ManualClock clock;
    MIDI_Port_Module::Initialize_MIDI();
    ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, 20000));
    units.runFor(clock, 2500);

    // Chosen as MIDI Setup chooses them, by their rows: the input, then the output.
    MIDI_Module::MIDI_IN_NUMBER = 0;
    MIDI_Port_Module::MIDI_IN_ACTIVATE();
    MIDI_Module::MIDI_OUT_NUMBER = 0;
    MIDI_Port_Module::MIDI_OUT_ACTIVATE();
    MIDI_Module::Poll();
    midi->clearReceived();
    other.synth.setSilent(false);
    midi->play(other.out, SimulatedSynth::globalDump());
    units.runFor(clock, 70000);
    EXPECT_EQ(units.polls(other), 0);
    EXPECT_EQ(midi->openOutputs(chosen.in), 1);
    EXPECT_EQ(midi->openOutputs(other.in), 0);
    EXPECT_EQ(midi->connectionsTo(chosen.out), 1);
    EXPECT_EQ(midi->connectionsTo(other.out), 0);
    EXPECT_EQ(MIDI_Module::MIDI_OUT_STRING, chosen.in);
    EXPECT_EQ(MIDI_Module::MIDI_IN_STRING, chosen.out);
    EXPECT_FALSE(TransferLink::isOnLine());
    MIDI_Port_Module::KillMIDI();
}

// Two units of the synthesizer's name, the keyboard remembered on the first one's output and
// the synthesizer on the other, and the answer to the search's Poll arrives on the keyboard's
// port: that port becomes the synthesizer's input, and the keyboard is no longer open on it
// (the synthesizer's own notes would go back to it). It lands on another port of its name where
// there is one; where there is none it stays chosen and closed, and the status says why.
TEST_F(MidiPortsTest, TheKeyboardOnThePortTheSearchsAnswerArrivesOnGivesWay)
{
    const struct
    {
        const char *what;
        std::string answeringOut, answeringIn, silentOut, silentIn;
        // The keyboard's port at the end, or empty where it is refused.
        std::string keyboardLandsOn;
    } cases[] = {
        {"ALSA: the keyboard goes to the other port of its name", "Orvane-6:Orvane-6 MIDI 1 24:0",
         "Orvane-6:Orvane-6 MIDI 1 24:0", "Orvane-6:Orvane-6 MIDI 1 28:0",
         "Orvane-6:Orvane-6 MIDI 1 28:0", "Orvane-6:Orvane-6 MIDI 1 28:0"},
        {"JACK: no other port of its name, the keyboard is refused", "Orvane-6-01:out",
         "Orvane-6-01:in", "Orvane-6:out", "Orvane-6:in", ""},
    };
    const Bytes note{0x90, 60, 100};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        for (const std::string &out : {c.answeringOut, c.silentOut})
            midi->addSource(out);
        for (const std::string &in : {c.answeringIn, c.silentIn})
            midi->addDestination(in);
        SynthesizerUnits units(*midi);
        SynthesizerUnits::Unit &answering = units.add(c.answeringOut, c.answeringIn, true);
        units.add(c.silentOut, c.silentIn, false);
        // As the last run left them: the output to the answering unit, the synthesizer's input
        // on the silent one, the keyboard on the answering one's output.
        using MIDI_Port_Module::Choice;
        using MIDI_Port_Module::displayName;
        const bool sameNames = displayName(c.answeringOut) == displayName(c.silentOut);
        MIDI_Port_Module::setPortPlace(Choice::Input,
                                       {displayName(c.silentOut), c.silentOut, sameNames ? 1 : 0});
        MIDI_Port_Module::setPortPlace(Choice::Keyboard,
                                       {displayName(c.answeringOut), c.answeringOut, 0});
        MIDI_Port_Module::setPortPlace(Choice::Output,
                                       {displayName(c.answeringIn), c.answeringIn, 0});
        saveChoice(displayName(c.silentOut), displayName(c.answeringIn),
                   displayName(c.answeringOut));
        TransferLink::setOffLine();
        ManualClock clock;
        MIDI_Port_Module::Initialize_MIDI();
        ASSERT_TRUE(MIDI_Port_Module::isKeyboardOpen());
        ASSERT_EQ(midi->connectionsTo(c.answeringOut), 1) << "the keyboard";

        // The search, a second later.
        ASSERT_TRUE(units.untilOnLine()) << "ON-LINE";
        units.runFor(clock, 3000);
        EXPECT_EQ(
            MIDI_Port_Module::displayName(MIDI_Module::MIDIPORT_IN_NAME[static_cast<std::size_t>(
                MIDI_Port_Module::inputPortNumber() + 1)]),
            displayName(c.answeringOut));
        EXPECT_EQ(midi->connectionsTo(c.answeringOut), 1) << "the synthesizer's input alone";
        EXPECT_EQ(midi->openOutputs(c.answeringIn), 1);
        midi->clearReceived();
        midi->play(c.answeringOut, note);
        ManualClock::handleEvents();
        EXPECT_TRUE(midi->received(answering.in).empty())
            << "the synthesizer's note came back to it";
        EXPECT_EQ(MIDI_Module::MIDI_KBD_STRING, displayName(c.answeringOut)) << "still chosen";
        if (c.keyboardLandsOn.empty()) {
            EXPECT_FALSE(MIDI_Port_Module::isKeyboardOpen());
            EXPECT_EQ(MIDI_Port_Module::problemText(),
                      "Keyboard input \"" + c.answeringOut +
                          "\" is the synthesizer's MIDI input port: choose another port for the "
                          "keyboard in MIDI Setup");
        } else {
            EXPECT_TRUE(MIDI_Port_Module::isKeyboardOpen());
            EXPECT_EQ(midi->connectionsTo(c.keyboardLandsOn), 1);
            EXPECT_EQ(MIDI_Port_Module::problemText(), "");
            midi->play(c.keyboardLandsOn, note);
            ManualClock::handleEvents();
            EXPECT_EQ(midi->received(answering.in), std::vector<Bytes>{note})
                << "the keyboard's note reaches the synthesizer";
        }
        MIDI_Port_Module::KillMIDI();
    }
}
