/*
 * Feeds hundreds of damaged, foreign and empty files to the editor's file readers and checks that
 * each is either taken or refused with a report. Good files come from the editor's own writers; a
 * seeded generator spoils one per round, which is put on disk and given to the readers in turn.
 * The hooks stand in for the rest of the editor: they check what a reader hands on and count it,
 * so the loop can compare that count with the reader's answer. The settings files then get the
 * same bytes and must survive a write and a second read.
 */
#include "FilesFixture.h"

#include "files/AppUtilities.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "files/KVL_FileL_Module.h"
#include "files/MidiSettingsFile.h"
#include "files/Pref_Module.h"
#include "files/Preferences_Module.h"
#include "files/Seq_Module.h"
#include "midi/Declarations.h"
#include "midi/MIDI_Module.h"
#include "midi/SysexMessage.h"
#include "model/Declaration_Module.h"
#include "model/ModelHooks.h"
#include "model/ULK_Program.h"
#include "platform/core/SafeFile.h"

#include <fstream>
#include <functional>
#include <random>

namespace {

using namespace KVL_FileL_Module;
using platform::ByteBuffer;

// Every reader of the editor's files fed damaged and foreign files. Each must give a clear
// result (it takes the file and hands on only whole programs, or it refuses and says so),
// must not crash, and must leave the program store and the files on disk as they were.
class DamagedFiles : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // The store must hold programs before its bytes are recorded, or a loss would not show in
        // the comparison in TearDown.
        fillStore();
        auto &hooks = files::fileHooks();
        hooks.Load_BanksToBanks.set([this](const ByteBuffer &records, const std::string &, int) {
            // Records come as 100 or 500 programs of 1024 bytes, thus 102400 or 512000 bytes. A
            // partial bank must never reach this hook.
            EXPECT_TRUE(records.size() == 100 * 1024 || records.size() == 500 * 1024)
                << records.size();
            ++handedOn;
        });
        hooks.Load_SysexToBanks.set([this](const std::string &, int) {
            // This hook gets no data of its own; the messages wait in a shared collection. Those
            // that are not program dumps are passed over, and the others must name one of 10 banks
            // and 100 programs.
            for (const auto &message : SysexCol) {
                if (const auto found = Program_Dump_Of(message)) {
                    EXPECT_LT(found->bank, 10);
                    EXPECT_LT(found->program, 100);
                    EXPECT_EQ(found->record.size(), 1024u);
                }
            }
            ++handedOn;
        });
        hooks.Import_To_Library.set(
            [this](const std::vector<ULK_Program> &programs, const std::string &) {
                EXPECT_FALSE(programs.empty());
                for (const auto &program : programs)
                    EXPECT_TRUE(program.OK());
                ++handedOn;
            });
        // Both template grids take the same kind of record, so one check is installed on both.
        for (auto *grid : {&hooks.SeqTemp_Add, &hooks.FltTemp_Add}) {
            grid->set([this](const ByteBuffer &record) {
                EXPECT_EQ(record.size(), 1024u);
                ++handedOn;
            });
        }
        hooks.AddSnapShot.set([this](const ULK_Program &program) {
            EXPECT_TRUE(program.OK());
            ++handedOn;
        });
        modelHooks().sendEditProgram.set([this](const ULK_Program &program, bool) {
            EXPECT_TRUE(program.OK());
            ++handedOn;
        });
        modelHooks().sendWriteProgram.set(
            [this](const ULK_Program &program, std::int64_t bank, std::int64_t slot, bool) {
                EXPECT_TRUE(program.OK());
                // Bank 2 and slot 5 are the numbers that the "program to slot" reader passes, so a
                // mix-up of the target shows here.
                EXPECT_EQ(bank, 2);
                EXPECT_EQ(slot, 5);
                ++handedOn;
                // Reports a successful write, so the reader goes on as it would with a synthesizer
                // that accepted the program.
                return true;
            });
        // Answers the open dialog with the damaged file, so the reader that asks for a file runs
        // without a user.
        hooks.chooseFileToOpen.set([this](const std::string &, const std::string &,
                                          const std::string &) { return damagedPath(); });
        // The initial program for bank slots that hold no program.
        std::filesystem::create_directories(folder() / "resources");
        ASSERT_EQ(platform::writeFileAtomically(folder() / "resources" / "Basic Program_Q6.q6_p",
                                                ByteBuffer(1024, 0x11)),
                  "");
        platform::setResourcesFolder(folder() / "resources");
        // Comes after the change of folder, so that an initial program held from before is not
        // used in place of the file just written.
        ULK_Program::forgetInitialProgram();
        // Recorded last, when the setup has finished with the store.
        storeBefore = storeBytes();
    }

    void TearDown() override
    {
        // The store must be compared before the next line empties it.
        EXPECT_EQ(storeBytes(), storeBefore);
        Declaration_Module::X_PROG.clear();
        // These handlers hold a pointer to this fixture and must not outlive it.
        modelHooks().sendEditProgram.reset();
        modelHooks().sendWriteProgram.reset();
        platform::setResourcesFolder({});
        ULK_Program::forgetInitialProgram();
        Seq_Module::SEQ_COL_count = Seq_Module::FLT_COL_count = Seq_Module::ARP_COL_count = 0;
        Files_Module::FILEMANData.clear();
        FILEMANFileName.clear();
        File_Manager::FILEMAN_FileName.clear();
        // From here on, values that the damaged settings files may have left in globals are
        // cleared, so later tests do not start with random channels or colours.
        Preferences_Module::Main_Ini = {};
        Pref_Module::Pref_Control = {};
        Pref_Module::PrefColor = {};
        Declarations::ssA = {};
        MIDI_Module::MIDI_IN_NUMBER = MIDI_Module::MIDI_OUT_NUMBER = MIDI_Module::MIDI_KBD_NUMBER =
            0;
        MIDI_Module::MIDI_IN_STRING.clear();
        MIDI_Module::MIDI_KBD_STRING.clear();
        MIDI_Module::MIDI_OUT_STRING.clear();
        MIDI_Module::ClockOn = MIDI_Module::RealTmCnt = MIDI_Module::VsysexOn = false;
        Declarations::XP_ON = false;
        FilesTest::TearDown();
    }

    std::string damagedPath() const { return (folder() / "damaged").string(); }

    // Good files of every format, made by the editor's own writers.
    std::vector<ByteBuffer> goodFiles()
    {
        // Two sequencer templates and one of each other kind are put in the shared collections
        // just long enough for the writers below to turn them into files.
        Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, record(1));
        Seq_Module::Add_Template(Seq_Module::SEQ_COL, Seq_Module::SEQ_COL_count, record(2));
        Seq_Module::Add_Template(Seq_Module::FLT_COL, Seq_Module::FLT_COL_count, record(3));
        Seq_Module::Add_Template(Seq_Module::ARP_COL, Seq_Module::ARP_COL_count, record(4));
        std::vector<ULK_Program> snapshots(3);
        for (int i = 0; i < 3; ++i)
            snapshots[static_cast<std::size_t>(i)].SetData(record(40 + i));
        std::string prefText;
        // Gives 34 numbers from -20 up to 33 * 7 - 20 = 211, so the settings readers also meet
        // negative and large values in an undamaged file.
        for (int line = 0; line < 34; ++line)
            prefText += std::to_string(line * 7 - 20) + "\n";
        std::vector<ByteBuffer> files{
            Save_Synth_All_Banks(),
            SaveAllBanksasSysexFile(),
            Format_Bank_File(3),
            record(5),
            SysexMessage::editBufferDump(record(6)),
            SysexMessage::programDump(record(7), 4, 44),
            Save_Sequencer_Templates(),
            Save_Flt_Templates(),
            Save_Arp_Templates(),
            File_Manager::Format_Snap_Shots(snapshots),
            platform::toBytes(prefText),
        };
        // Emptied again, so that a template count seen later comes from a reader and not from this
        // preparation.
        Seq_Module::SEQ_COL_count = Seq_Module::FLT_COL_count = Seq_Module::ARP_COL_count = 0;
        return files;
    }

    // Counts what the hooks received from one reader; the loop sets it back to 0 before each
    // reader.
    int handedOn = 0;
    ByteBuffer storeBefore;
};

// A file as another program writes it (plain) or as the editor's own save leaves it. A reader
// takes a file written lately by another program only after a second read some 30 ms after the
// first, since its writer may be halfway through it; one the editor saved whole it reads once.
// Thousands of reads of plainly written files wait minutes in those pauses alone, so most files
// here come saved, and every tenth plainly, which the second read then takes.
bool put(const std::filesystem::path &path, const ByteBuffer &bytes, bool plain)
{
    std::filesystem::create_directories(path.parent_path());
    if (!plain)
        return platform::writeFileAtomically(path, bytes).empty();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

ByteBuffer randomBytes(std::mt19937 &random, std::size_t size)
{
    // Drawn as int because the standard distribution does not allow byte-sized types; each value
    // fits a byte, so the cast loses nothing.
    std::uniform_int_distribution<int> byte(0, 255);
    ByteBuffer bytes(size);
    for (auto &b : bytes)
        b = static_cast<std::uint8_t>(byte(random));
    return bytes;
}

// Another maker's SysEx: right sizes and shapes, a different manufacturer.
ByteBuffer foreignSysex(std::mt19937 &random, std::size_t messages, std::size_t size)
{
    ByteBuffer bytes;
    if (size < 3) // no room for the start, the maker and the end
        return bytes;
    for (std::size_t m = 0; m < messages; ++m) {
        auto message = randomBytes(random, size);
        // Bytes between the start and the end of a SysEx message must be below 0x80, so the top
        // bit is cleared first. Doing this after setting the two end bytes would spoil them.
        for (auto &b : message)
            b &= 0x7F;
        message.front() = 0xF0;
        message[1] = 0x43;
        message.back() = 0xF7;
        bytes.insert(bytes.end(), message.begin(), message.end());
    }
    return bytes;
}

// One damaged copy of a good file, or a foreign or empty one.
ByteBuffer damage(std::mt19937 &random, const std::vector<ByteBuffer> &good, std::string &how)
{
    // Both ends are included, so pick(8) gives nine outcomes and an index needs pick(size - 1).
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(random);
    };
    // A copy, so the good files stay intact for the later rounds.
    auto bytes = good[pick(good.size() - 1)];
    switch (pick(8)) {
    case 0:
        how = "truncated";
        // May also keep the full length, which leaves a good file; the readers must cope with that
        // as well.
        bytes.resize(pick(bytes.size()));
        break;
    case 1: {
        how = "bytes changed";
        const auto changes = 1 + pick(20);
        // The check for an empty buffer matters: size - 1 would wrap around to a huge number and
        // the index would fall outside.
        for (std::size_t i = 0; i < changes && !bytes.empty(); ++i)
            bytes[pick(bytes.size() - 1)] = static_cast<std::uint8_t>(pick(255));
        break;
    }
    case 2: {
        how = "bytes inserted";
        const auto extra = randomBytes(random, 1 + pick(40));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(pick(bytes.size())), extra.begin(),
                     extra.end());
        break;
    }
    case 3: {
        how = "a piece cut out";
        const auto from = pick(bytes.size());
        // The end is held to the file's size. With 100 bytes and from = 90, at most 10 are cut;
        // from = 100 cuts nothing.
        const auto to = std::min(bytes.size(), from + pick(3000));
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                    bytes.begin() + static_cast<std::ptrdiff_t>(to));
        break;
    }
    case 4: {
        how = "two files spliced";
        const auto &other = good[pick(good.size() - 1)];
        // Keeps a head of one file and adds a tail of another, which may be the same one, so a
        // reader may see one format turn into another midway.
        bytes.resize(pick(bytes.size()));
        const auto from = pick(other.size());
        bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        break;
    }
    case 5:
        how = "random bytes";
        // Half of these have up to 3000 bytes; the other half have 1000 to 1400, close to the 1024
        // of a single program record.
        bytes = randomBytes(random, pick(1) ? pick(3000) : 1000 + pick(400));
        break;
    case 6: {
        how = "another maker's SysEx";
        const std::size_t sizes[] = {1176, 1178, 20};
        bytes = foreignSysex(random, 1 + pick(120), sizes[pick(2)]);
        break;
    }
    case 7: {
        how = "our header, another message type";
        // Writing the bound as i + 3 keeps files shorter than four bytes out of the loop, where
        // size - 3 would wrap around. The byte after the header becomes 0x04 to 0x0E; a file
        // without such headers stays as it was.
        for (std::size_t i = 0; i + 3 < bytes.size(); ++i) {
            if (bytes[i] == 0xF0 && bytes[i + 1] == 0x01 && bytes[i + 2] == 0x39)
                bytes[i + 3] = static_cast<std::uint8_t>(0x04 + pick(10));
        }
        break;
    }
    default:
        how = "empty";
        bytes.clear();
    }
    return bytes;
}

TEST_F(DamagedFiles, EveryReaderGivesAClearResultAndLosesNothing)
{
    // A fixed seed repeats the same run, so the file number in a failure message leads back to the
    // same damage with the same standard library.
    std::mt19937 random(20261213);
    const auto good = goodFiles();
    const auto prefPath = Preferences_Module::prefPath();
    const auto iniPath = Preferences_Module::iniPath();
    const auto midiPath = MidiSettingsFile::path().string();
    const auto dataFile = (folder() / "Orvane6 Editor" / "damaged.prfn").string();

    struct Reader
    {
        const char *name;
        // True when the reader took the file; a reader that refuses must say so.
        std::function<bool(const ByteBuffer &)> read;
        // When false, neither the hand-on count nor the messages are tied to the reader's answer;
        // only the limit on messages applies.
        bool reportsRefusal;
    };
    // Some readers get the bytes and others fetch the file from disk. Both see the same content,
    // because the loop writes the file before it calls them.
    const Reader readers[] = {
        {"all-banks data", [](const ByteBuffer &b) { return Load_Synth_All(b); }, true},
        {"SysEx to banks", [](const ByteBuffer &b) { return LoadSysexFileToBanks(b); }, true},
        {"SysEx to library", [](const ByteBuffer &b) { return LoadSysexFileToLibrary(b); }, true},
        {"program to edit buffer",
         [](const ByteBuffer &b) { return Load_Program_Single_File(b, 0, 0, false); }, true},
        {"program to slot",
         [](const ByteBuffer &b) { return Load_Program_Single_File(b, 2, 5, true); }, true},
        {"bank file", [](const ByteBuffer &b) { return Load_Bank_File(b, 1, "x"); }, true},
        {"sequencer templates", [](const ByteBuffer &b) { return Load_Sequencer_Templates(b) > 0; },
         true},
        {"filter templates", [](const ByteBuffer &b) { return Load_Flt_Templates(b) > 0; }, true},
        {"arp templates",
         [this](const ByteBuffer &b) {
             // No hook receives arpeggiator templates, so the returned number is added to the
             // count by hand.
             handedOn += Load_Arp_Templates(b);
             return Seq_Module::ARP_COL_count > 0;
         },
         true},
        {"snapshots", [](const ByteBuffer &b) { return Load_Snap_File(b); }, true},
        // Dropped and kind-driven opens pass short files over silently, as designed.
        {"dropped on the panel",
         [this](const ByteBuffer &) {
             return File_Manager::Drop_File(damagedPath(), 1, "ProgEdit", 0);
         },
         false},
        {"dropped on the bank lists",
         [this](const ByteBuffer &) {
             return File_Manager::Drop_File(damagedPath(), 1, "AllData", 0);
         },
         false},
        {"opened as SysEx for the banks",
         [](const ByteBuffer &) {
             Files_Module::F_LOAD(Files_Module::KindRawSysex, "", Files_Module::ChannelToBanks);
             // The call gives no result to pass on, so true is returned; with the false below it
             // is not taken as proof that something was loaded.
             return true;
         },
         false},
        {"opened as single program",
         [](const ByteBuffer &) { return File_Manager::Load_RAM_Program_As(""); }, true},
    };

    constexpr int Files = 300;
    for (int n = 0; n < Files; ++n) {
        std::string how;
        const auto bytes = damage(random, good, how);
        SCOPED_TRACE("file " + std::to_string(n) + ", " + how + ", " +
                     std::to_string(bytes.size()) + " bytes");
        // Files 0, 10, 20 and so on, 30 of the 300, take the slower path with the second read.
        const bool plain = n % 10 == 0;
        ASSERT_TRUE(put(damagedPath(), bytes, plain));
        for (const auto &reader : readers) {
            SCOPED_TRACE(reader.name);
            // Messages and count are cleared for each reader, so a report from the one before
            // cannot pass for its own.
            told.clear();
            handedOn = 0;
            const bool took = reader.read(bytes);
            if (took && reader.reportsRefusal) {
                EXPECT_GT(handedOn, 0) << "a reader that takes a file hands something on";
            }
            if (!took && reader.reportsRefusal) {
                // A refusal must be complete: a reader that hands on a few programs and then says
                // no would leave the user with half a file.
                EXPECT_EQ(handedOn, 0);
                EXPECT_FALSE(told.empty()) << "a refused file is reported";
            }
            // One bad file must not bury the user in messages, whatever the number of faults in
            // it.
            EXPECT_LE(told.size(), 2u);
        }
        // Templates taken from this file must not make the next file look accepted, since the
        // arpeggiator reader judges by the count.
        Seq_Module::SEQ_COL_count = Seq_Module::FLT_COL_count = Seq_Module::ARP_COL_count = 0;

        // The settings files read whatever they hold into values within their ranges, and
        // what they write reads back the same.
        // (Their beginning is enough: only the first lines count.)
        told.clear();
        const ByteBuffer settings(
            bytes.begin(),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes.size(), 4000)));
        // One set of bytes serves four files of different formats, so most of the readers get
        // content made for another.
        for (const auto &path : {prefPath, iniPath, midiPath, dataFile})
            ASSERT_TRUE(put(path, settings, plain));
        Preferences_Module::ReadWrite_PREF(true);
        Preferences_Module::ReadWriteIni("R");
        MidiSettingsFile::ReadWriteMIDI("R");
        EXPECT_GE(Pref_Module::Pref_Control[1], 0);
        EXPECT_LE(Pref_Module::Pref_Control[1], 2);
        const auto &ini = Preferences_Module::Main_Ini;
        EXPECT_TRUE(ini.MIDI_CH >= 0 && ini.MIDI_CH <= 15);
        EXPECT_TRUE(ini.MIDIVolume >= 0 && ini.MIDIVolume <= 127);
        EXPECT_TRUE(ini.ScaleED > 0 && ini.ScaleED <= 4);
        // Copies of the values after the first read. The write below saves them, and the second
        // read must bring back the same.
        const auto control = Pref_Module::Pref_Control;
        const auto colours = Pref_Module::PrefColor;
        const auto scale = ini.ScaleED;
        Preferences_Module::ReadWrite_PREF(false);
        Preferences_Module::ReadWriteIni("W");
        // Cleared between write and read, so that equal values can only have come from the file.
        Pref_Module::Pref_Control = {};
        Pref_Module::PrefColor = {};
        Preferences_Module::ReadWrite_PREF(true);
        Preferences_Module::ReadWriteIni("R");
        EXPECT_EQ(Pref_Module::Pref_Control, control);
        EXPECT_EQ(Pref_Module::PrefColor, colours);
        // The scale is compared with a small tolerance, as its digits may change slightly on the
        // way through the file.
        EXPECT_FLOAT_EQ(Preferences_Module::Main_Ini.ScaleED, scale);
        const auto lines = AppUtilities::Preference_File_Load_txt("damaged.prfn");
        // Arbitrary bytes must still load as text. Only a file that cannot be read gives no value,
        // and this one can.
        ASSERT_TRUE(lines);
        EXPECT_EQ(AppUtilities::Preference_File_Load_Bin("damaged.prfn"), settings);
        EXPECT_TRUE(told.empty());
        // Stops at the first bad file, as later rounds would add many messages that say little
        // more.
        if (HasFailure())
            break;
    }
    // Nothing was kept aside or left behind: every file stayed readable.
    for (const auto &name : filesIn(folder()))
        EXPECT_EQ(name.find(".damaged"), std::string::npos) << name;
}

} // namespace
