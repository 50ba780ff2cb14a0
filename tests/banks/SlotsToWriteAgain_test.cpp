#include "banks/SlotsToWriteAgain.h"

#include "midi/InProcessMidiBackend.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_Port_Module.h"
#include "midi/MidiHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "platform/core/Folders.h"
#include "platform/core/SafeFile.h"
#include "platform/core/UserNotice.h"
#include "support/MidiTestPeer.h"
#include "support/SimulatedSynthPorts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Declaration_Module::X_PROG;
using SlotsToWriteAgain::Slot;

platform::ByteBuffer patternFor(std::int64_t bank, std::int64_t slot, std::uint8_t salt = 0)
{
    platform::ByteBuffer bytes(1024);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] =
            static_cast<std::uint8_t>((bank * 31 + slot * 7 + salt + static_cast<int>(i)) % 128);
    return bytes;
}

class SlotsToWriteAgainFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        platform::setPreferencesFolder(m_folder.path().toStdString());
        platform::userNotice().tell.set([this](const std::string &text) { told.push_back(text); });
        for (std::int64_t bank = 0; bank < 10; ++bank)
            for (std::int64_t slot = 0; slot < 100; ++slot) {
                ULK_Program program;
                program.SetData(patternFor(bank, slot));
                X_PROG.put(bank, slot, program);
            }
    }
    void TearDown() override
    {
        SlotsToWriteAgain::forget();
        X_PROG.clear();
        platform::userNotice().tell.reset();
        platform::setPreferencesFolder({});
    }

    QTemporaryDir m_folder;
    std::vector<std::string> told;
};

// Every slot of the ten banks listed (the most the list holds) is read back as it was written,
// in the order of their numbers; an empty list leaves no file where there was none, and writes
// an empty one over a list that had slots.
TEST_F(SlotsToWriteAgainFile, TheWholeListIsReadBackAndAnEmptyOneReplacesIt)
{
    EXPECT_EQ(SlotsToWriteAgain::save(), "");
    EXPECT_FALSE(std::filesystem::exists(SlotsToWriteAgain::filePath()));

    std::vector<Slot> all;
    for (std::int64_t bank = 9; bank >= 0; --bank)
        for (std::int64_t slot = 99; slot >= 0; --slot)
            SlotsToWriteAgain::add(bank, slot);
    for (std::int64_t bank = 0; bank < 10; ++bank)
        for (std::int64_t slot = 0; slot < 100; ++slot)
            all.push_back({bank, slot});
    SlotsToWriteAgain::add(10, 0); // no slot of the synthesizer's
    SlotsToWriteAgain::add(0, 100);
    EXPECT_EQ(SlotsToWriteAgain::all(), all);
    EXPECT_TRUE(SlotsToWriteAgain::changedSinceSaved());
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    EXPECT_FALSE(SlotsToWriteAgain::changedSinceSaved());

    SlotsToWriteAgain::forget();
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::all(), all);
    EXPECT_FALSE(SlotsToWriteAgain::changedSinceSaved());
    EXPECT_TRUE(told.empty());

    for (const Slot &slot : all)
        SlotsToWriteAgain::written(slot.bank, slot.slot);
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    SlotsToWriteAgain::add(4, 4);
    SlotsToWriteAgain::load();
    EXPECT_TRUE(SlotsToWriteAgain::all().empty());
    EXPECT_EQ(SlotsToWriteAgain::listedText(), "");
}

// A slot whose program the banks no longer hold (the banks file older or newer than the list)
// is dropped: the editor never writes another program over what the synthesizer holds there.
TEST_F(SlotsToWriteAgainFile, ASlotWhoseProgramChangedSinceIsDropped)
{
    for (const Slot slot : {Slot{0, 3}, Slot{6, 40}, Slot{9, 99}})
        SlotsToWriteAgain::add(slot.bank, slot.slot);
    EXPECT_EQ(SlotsToWriteAgain::listedText(), "003, 640 and 999");
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    X_PROG(6, 40).SetData(patternFor(6, 40, 1));
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::all(), (std::vector<Slot>{{0, 3}, {9, 99}}));
    EXPECT_TRUE(SlotsToWriteAgain::changedSinceSaved()) << "the file still names it";
}

// A file that is not such a list (cut, foreign, grown by another program) is kept aside, the
// user is told, and the list starts empty; a list that cannot be written says so and keeps
// the file that was there.
TEST_F(SlotsToWriteAgainFile, ADamagedFileIsKeptAsideAndAFailedSaveSaysSo)
{
    const std::string header = "Orvane6 slots to write again\n";
    const struct
    {
        const char *what;
        std::string content;
    } cases[] = {
        {"cut in its last line", header + "003 1a2b"},
        {"another program's file", "[General]\nkey=value\n"},
        {"a number beyond the banks", header + "0x3 00000000\n"},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(platform::dataFolder());
        std::filesystem::create_directories(platform::dataFolder());
        told.clear();
        const auto path = SlotsToWriteAgain::filePath();
        ASSERT_EQ(platform::writeFileAtomically(
                      path, platform::ByteBuffer(c.content.begin(), c.content.end())),
                  "");
        SlotsToWriteAgain::add(1, 1);
        SlotsToWriteAgain::load();
        EXPECT_TRUE(SlotsToWriteAgain::all().empty());
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].find("could not be read"), std::string::npos) << told[0];
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_TRUE(std::filesystem::exists(path.string() + ".damaged")) << told[0];
    }

    SlotsToWriteAgain::add(2, 2);
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    platform::failWritesInFolder(platform::dataFolder(), ENOSPC);
    SlotsToWriteAgain::add(3, 3);
    const std::string failure = SlotsToWriteAgain::save();
    platform::failWritesInFolder({}, 0);
    EXPECT_NE(failure.find("was not saved"), std::string::npos) << failure;
    EXPECT_TRUE(SlotsToWriteAgain::changedSinceSaved());
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::all(), (std::vector<Slot>{{2, 2}})) << "the old file stays";
}

// The file as another editor or system may leave it: lines ended by CR LF, marks in capitals, the
// last line without its end, empty lines. Each is read whole, and where a file is damaged beyond
// that, the notice names the slots that could be read from it.
TEST_F(SlotsToWriteAgainFile, TheFileIsReadAsOthersMayWriteItAndADamagedOneNamesWhatWasRead)
{
    const std::string header = "Orvane6 slots to write again";
    const auto mark = [](std::int64_t bank, std::int64_t slot, bool capitals) {
        ULK_Program program;
        program.SetData(patternFor(bank, slot));
        std::uint32_t hash = 2166136261U;
        for (const std::uint8_t byte : program.Data) {
            hash ^= byte;
            hash *= 16777619U;
        }
        char text[16];
        std::snprintf(text, sizeof text, capitals ? "%08X" : "%08x", static_cast<unsigned>(hash));
        return std::string(text);
    };
    const std::string s003 = "003 " + mark(0, 3, false);
    const std::string s120 = "120 " + mark(1, 20, true);
    const std::string port = "port 0\tOrvane-6 MIDI 1\tOrvane-6:Orvane-6 MIDI 1 24:0";
    const struct
    {
        const char *what;
        std::string content;
        bool whole;
        // The slots listed (a whole file) or named in the notice (a damaged one).
        std::vector<Slot> expected;
        std::string named;
    } cases[] = {
        {"CR LF", header + "\r\n" + s003 + "\r\n" + s120 + "\r\n", true, {{0, 3}, {1, 20}}, ""},
        {"capital hex digits", header + "\n" + s120 + "\n", true, {{1, 20}}, ""},
        {"no final end of line", header + "\n" + s003 + "\n" + s120, true, {{0, 3}, {1, 20}}, ""},
        {"a header alone without its end", header, true, {}, ""},
        {"empty lines, a port, CR LF",
         header + "\r\n\r\n" + port + "\r\n" + s003,
         true,
         {{0, 3}},
         ""},
        {"cut in its last line", header + "\n" + s003 + "\n120 1a2b", false, {}, "slot 003"},
        {"a foreign line between",
         header + "\n" + s003 + "\nhello\n" + s120 + "\n",
         false,
         {},
         "slots 003 and 120"},
        {"no header", s003 + "\n" + s120 + "\n", false, {}, "slots 003 and 120"},
        {"a damaged port line", header + "\nport x\tname\n" + s120 + "\n", false, {}, "slot 120"},
        {"nothing readable", header + "\n\x01\x02\n", false, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(platform::dataFolder());
        std::filesystem::create_directories(platform::dataFolder());
        told.clear();
        const auto path = SlotsToWriteAgain::filePath();
        ASSERT_EQ(platform::writeFileAtomically(
                      path, platform::ByteBuffer(c.content.begin(), c.content.end())),
                  "");
        SlotsToWriteAgain::load();
        if (c.whole) {
            EXPECT_EQ(SlotsToWriteAgain::all(), c.expected);
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_TRUE(std::filesystem::exists(path));
            continue;
        }
        EXPECT_TRUE(SlotsToWriteAgain::all().empty());
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].find("could not be read"), std::string::npos) << told[0];
        if (c.named.empty()) {
            EXPECT_EQ(told[0].find("the list names"), std::string::npos) << told[0];
        } else {
            EXPECT_NE(told[0].find("the list names " + c.named + " in what could be read"),
                      std::string::npos)
                << told[0];
        }
        EXPECT_TRUE(std::filesystem::exists(path.string() + ".damaged"));
    }
}

// Every slot listed, each for a port of its own with names as long as the file allows: what
// save() writes is read back whole, each slot with its port; a list one byte larger is not
// written (the file before stays), so no list the editor writes is one it cannot read.
TEST_F(SlotsToWriteAgainFile, TheLargestListTheEditorWritesIsReadBack)
{
    const auto listAll = [](std::size_t nameLength) {
        SlotsToWriteAgain::forget();
        for (std::int64_t bank = 0; bank < 10; ++bank)
            for (std::int64_t slot = 0; slot < 100; ++slot) {
                const std::string number = std::to_string(bank * 100 + slot);
                std::string name = "Orvane-6 unit " + number + " ";
                name.resize(nameLength, 'x');
                MIDI_Module::MIDI_OUT_STRING = name;
                MIDI_Port_Module::setPortPlace(MIDI_Port_Module::Choice::Output,
                                               {name, name + ":0", static_cast<int>(slot)});
                SlotsToWriteAgain::add(bank, slot);
            }
        MIDI_Module::MIDI_OUT_STRING.clear();
        MIDI_Port_Module::setPortPlace(MIDI_Port_Module::Choice::Output, {});
    };
    // Header 29 bytes, each slot 13 and its port line "port NN\t" + name + "\t" + name + ":0\n".
    const std::uintmax_t largest = 4U * 1024U * 1024U;
    const std::size_t perSlot = (largest - 29) / 1000;
    // The longest names that fit with the widest place ("port 99\t").
    const std::size_t nameLength = (perSlot - 13 - 8 - 1 - 3) / 2;
    listAll(nameLength);
    ASSERT_EQ(SlotsToWriteAgain::save(), "");
    EXPECT_GT(std::filesystem::file_size(SlotsToWriteAgain::filePath()), largest - 4000);
    SlotsToWriteAgain::forget();
    SlotsToWriteAgain::load();
    EXPECT_TRUE(told.empty()) << told.front();
    ASSERT_EQ(SlotsToWriteAgain::all().size(), 1000U);

    listAll(nameLength + 3);
    EXPECT_NE(SlotsToWriteAgain::save().find("was not saved"), std::string::npos);
    SlotsToWriteAgain::forget();
    SlotsToWriteAgain::load();
    EXPECT_EQ(SlotsToWriteAgain::all().size(), 1000U) << "the file before stays";
    EXPECT_TRUE(told.empty()) << told.front();
}

// The list goes with the synthesizer it was made for, through a restart: kept with the port the
// slots' dumps went to, it is written into no other synthesizer that answers (another unit of
// the name, a port the user chose in MIDI Setup), nor before a request of a listed slot there;
// the user is told which slots wait for which port. Once that port's synthesizer answers, the
// slots are written into it.
class SlotsToWriteAgainPort : public SlotsToWriteAgainFile
{
protected:
    void SetUp() override
    {
        SlotsToWriteAgainFile::SetUp();
        MIDI_Module::Reset_State();
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        MIDI_Port_Module::setSysexPause(0);
    }
    void TearDown() override
    {
        units.clear();
        MIDI_Port_Module::setBackend(nullptr);
        midiHooks() = MidiHooks{};
        TransferLink::services() = TransferLink::Services{};
        MIDI_Module::Reset_State();
        TransferLink::setOffLine();
        SlotsToWriteAgainFile::TearDown();
    }

    struct Unit
    {
        std::string port; // its output and input carry one name (ALSA)
        bool answers;
    };
    // A fresh MIDI system with these units, each answering or not (switched off behind its
    // interface), and the editor's MIDI started on it.
    void start(const std::vector<Unit> &offered)
    {
        units.clear();
        auto backend = std::make_unique<InProcessMidiBackend>();
        midi = backend.get();
        MIDI_Port_Module::setBackend(std::move(backend));
        for (const Unit &unit : offered) {
            midi->addSource(unit.port);
            midi->addDestination(unit.port);
        }
        for (const Unit &unit : offered) {
            units.emplace_back(*midi, unit.port, unit.port);
            units.back().synth.setSilent(!unit.answers);
            synthOf[unit.port] = &units.back();
        }
        TransferLink::setOffLine();
        MIDI_Port_Module::Initialize_MIDI();
    }
    // As MIDI Setup chooses a port for the synthesizer: by its row.
    void choose(const std::string &port)
    {
        const auto row = [&](const auto &names, int count) {
            for (int n = 1; n <= count; ++n)
                if (names[static_cast<std::size_t>(n)] == MIDI_Port_Module::displayName(port))
                    return n - 1;
            return -1;
        };
        int outputs = 0;
        int inputs = 0;
        for (const auto &raw : midi->outputPortNames()) {
            if (raw == port)
                break;
            outputs += MIDI_Port_Module::displayName(raw) == MIDI_Port_Module::displayName(port);
        }
        for (const auto &raw : midi->inputPortNames()) {
            if (raw == port)
                break;
            inputs += MIDI_Port_Module::displayName(raw) == MIDI_Port_Module::displayName(port);
        }
        MIDI_Module::MIDI_OUT_NUMBER =
            row(MIDI_Module::MIDIPORT_OUT_NAME, MIDI_Module::MIDIPORT_OUT_COUNT) + outputs;
        MIDI_Module::MIDI_IN_NUMBER =
            row(MIDI_Module::MIDIPORT_IN_NAME, MIDI_Module::MIDIPORT_IN_COUNT) + inputs;
        MIDI_Port_Module::MIDI_OUT_ACTIVATE();
        MIDI_Port_Module::MIDI_IN_ACTIVATE();
    }
    void quit()
    {
        ASSERT_EQ(SlotsToWriteAgain::save(), "");
        MIDI_Port_Module::KillMIDI();
        MIDI_Module::Reset_State();
        SlotsToWriteAgain::forget();
        TransferLink::setOffLine();
    }
    int programDumpsTo(const std::string &port) const
    {
        const auto sent = midi->received(port);
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const auto &message) {
            return message.size() > 4 && SysexMessage::hasHeader(message) &&
                   message[3] == SysexMessage::ProgramDump;
        }));
    }

    InProcessMidiBackend *midi = nullptr;
    std::list<SimulatedSynthInProcess> units;
    std::map<std::string, SimulatedSynthInProcess *> synthOf;
};

TEST_F(SlotsToWriteAgainPort, TheListWaitsForThePortItWasMadeForThroughARestart)
{
    const std::string first = "Orvane-6:Orvane-6 MIDI 1 24:0";
    const std::string second = "Orvane-6:Orvane-6 MIDI 1 28:0";
    const std::string desk = "Desk Synth 32:0";
    const struct
    {
        const char *what;
        std::string answering;
        // The user chooses it in MIDI Setup; else the start-up search finds it.
        bool chosen;
        // The list file as an earlier editor kept it, without its port.
        bool oldFile;
    } cases[] = {
        {"another unit of the name answers", second, false, false},
        {"a port the user chose answers", desk, true, false},
        {"another unit, the list kept without its port", second, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder.path().toStdString());
        std::filesystem::create_directories(m_folder.path().toStdString());
        told.clear();
        // The run that made the list: the synthesizer on the first unit, its slot 003 not
        // written (the dump lost on its way).
        start({{first, true}, {second, false}, {desk, false}});
        choose(first);
        ASSERT_EQ(midi->openOutputs(first), 1);
        SlotsToWriteAgain::add(0, 3);
        ASSERT_NO_FATAL_FAILURE(quit());
        if (c.oldFile) {
            const std::string header = "Orvane6 slots to write again\n";
            auto bytes = platform::readWholeFile(SlotsToWriteAgain::filePath(), nullptr, 1 << 20);
            ASSERT_TRUE(bytes);
            std::string text(bytes->begin(), bytes->end());
            const auto port = text.find("port ");
            ASSERT_NE(port, std::string::npos) << text;
            text.erase(port, text.find('\n', port) + 1 - port);
            ASSERT_EQ(platform::writeFileAtomically(SlotsToWriteAgain::filePath(),
                                                    platform::ByteBuffer(text.begin(), text.end())),
                      "");
        }

        // Started again: the first unit switched off, another synthesizer answers.
        SlotsToWriteAgain::load();
        ASSERT_TRUE(SlotsToWriteAgain::listed(0, 3));
        start({{first, false}, {second, c.answering == second}, {desk, c.answering == desk}});
        if (c.chosen) {
            ASSERT_TRUE(waitUntil([] { return MIDI_Port_Module::isOutputOpen(); }, 20000));
            choose(c.answering);
            MIDI_Module::Poll();
        }
        ASSERT_TRUE(waitUntil([] { return TransferLink::isOnLine(); }, 20000)) << "ON-LINE";
        ASSERT_EQ(midi->openOutputs(c.answering), 1) << "the synthesizer answering";
        // A request for the slot there writes nothing either.
        KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::Program), 0, 3);
        ASSERT_TRUE(waitUntil([&] { return synthOf[c.answering]->synth.requests.size() >= 2; }))
            << "the request answered";
        EXPECT_EQ(programDumpsTo(c.answering), 0) << "nothing written into another synthesizer";
        EXPECT_TRUE(SlotsToWriteAgain::listed(0, 3));
        ASSERT_TRUE(waitUntil([&] { return !told.empty(); }, 5000)) << "the user told";
        EXPECT_NE(told.back().find("Slot 003 waits to be written again into the synthesizer on "
                                   "MIDI output \"Orvane-6:Orvane-6 MIDI 1\" (" +
                                   first + ")"),
                  std::string::npos)
            << told.back();
        EXPECT_NE(told.back().find("the editor writes none of them there"), std::string::npos)
            << told.back();
        EXPECT_EQ(told.size(), 1U) << "told once";
        ASSERT_NO_FATAL_FAILURE(quit());

        // Started again with the first unit answering: the slot is written into it.
        SlotsToWriteAgain::load();
        ASSERT_TRUE(SlotsToWriteAgain::listed(0, 3));
        told.clear();
        start({{first, true}, {second, false}, {desk, false}});
        if (c.chosen) {
            choose(first);
            MIDI_Module::Poll();
        }
        EXPECT_TRUE(waitUntil(
            [&] {
                return !SlotsToWriteAgain::listed(0, 3) &&
                       synthOf[first]->synth.banks[0][3] == X_PROG(0, 3).GetData();
            },
            20000))
            << "written into the unit it was made for";
        EXPECT_EQ(programDumpsTo(second), 0);
        EXPECT_EQ(programDumpsTo(desk), 0);
        EXPECT_TRUE(told.empty()) << told.front();
        ASSERT_NO_FATAL_FAILURE(quit());
    }
}

} // namespace
