// The files the editor writes by itself (library, bank collection, template libraries,
// generator, morpher and pad settings), each read the way the editor reads it and written the
// way the quit writes it: a kill during a save leaves the previous file or the new one whole,
// a full disk keeps the previous file and tells the user, and a damaged file is never saved
// over, even when its folder was read-only at start and is writable at quit.

#include "../files/FilesFixture.h"

#include "banks/Library_Class.h"
#include "banks/PhantomClass.h"
#include "files/AppUtilities.h"
#include "files/KVL_FileL_Module.h"
#include "files/MidiSettingsFile.h"
#include "files/Preferences_Module.h"
#include "files/Seq_Module.h"
#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "generators/ui/PadControl.h"
#include "generators/xypad/ui/MousePad.h"
#include "model/Declaration_Module.h"
#include "model/PreSave_Module.h"
#include "platform/core/SafeFile.h"
#include "sequencer/Templates_Module.h"
#include "support/DiskTrouble.h"
#include "support/FifoInPlace.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::ByteBuffer;
using Templates_Module::Kind;

// One automatic file and its owner as the editor runs it. `version` makes the owner's data
// differ from one save to the next (and a higher version larger).
struct AutoFile
{
    std::string name;
    std::function<void(int version)> change;
    std::function<ByteBuffer()> image; // what the owner writes for its present data
    std::function<bool()> save;        // the quit's save; false when nothing was written
    std::function<void()> start;       // the start's (or window's first) read
    ByteBuffer damaged;                // bytes the reader refuses
};

ByteBuffer record(int seed)
{
    return FilesTest::record(seed);
}

AutoFile libraryFile()
{
    auto library = std::make_shared<std::unique_ptr<Library_Class>>();
    auto good = Library_Class().file_Collect();
    good.resize(good.size() - 100);
    return {Library_Class::AutoFileName,
            [library](int version) {
                *library = std::make_unique<Library_Class>();
                for (int i = 0; i < version * 400; ++i) {
                    auto bytes = record(i + version);
                    (*library)->AddItem(bytes, i % 26);
                }
            },
            [library] { return (*library)->file_Collect(); },
            [library] { return (*library)->PreSave_Lib(); },
            [library] {
                *library = std::make_unique<Library_Class>();
                (*library)->PreLoad_Lib();
            },
            good};
}

AutoFile collectionFile()
{
    auto collection = std::make_shared<std::unique_ptr<PhantomClass>>();
    return {PhantomClass::DefaultFileName,
            [collection](int version) {
                if (!*collection)
                    *collection = std::make_unique<PhantomClass>();
                (*collection)->uCount = -1;
                for (int bank = 0; bank < version * 4; ++bank)
                    (*collection)
                        ->add_Bank(ByteBuffer(PhantomClass::BankBytes,
                                              static_cast<std::uint8_t>(bank + version)),
                                   "Bank " + std::to_string(bank));
            },
            [collection] { return (*collection)->Collect_File(); },
            [collection] {
                const std::string failure =
                    (*collection)->PreSave_PHANTOM(PhantomClass::Path_PhantomData());
                if (!failure.empty())
                    platform::tellUser(failure);
                return failure.empty();
            },
            [collection] { *collection = std::make_unique<PhantomClass>(); },
            ByteBuffer(PhantomClass::BankBytes + 30, 0x42)};
}

AutoFile templateFile(Kind kind)
{
    auto cut = kind == Kind::Sequencer ? KVL_FileL_Module::toBytes("QV 6SeqTempl>")
                                       : KVL_FileL_Module::toBytes("QV 6FltTempl>");
    const auto body = record(3);
    cut.insert(cut.end(), body.begin(), body.begin() + 700);
    return {Templates_Module::libraryFile(kind),
            [kind](int version) {
                Templates_Module::Reset_Templates(kind);
                for (int i = 0; i < version * 3; ++i)
                    Seq_Module::Add_Template(Templates_Module::collection(kind),
                                             Templates_Module::count(kind), record(i + version));
            },
            [kind] {
                return kind == Kind::Sequencer ? KVL_FileL_Module::Save_Sequencer_Templates()
                                               : KVL_FileL_Module::Save_Flt_Templates();
            },
            [kind] { return Templates_Module::PreSave_Lib(kind); },
            [kind] {
                Templates_Module::Reset_Templates(kind);
                Templates_Module::PreLoad_Lib(kind, [](const ByteBuffer &) {});
            },
            cut};
}

AutoFile generatorFile(std::int64_t instance)
{
    auto engine = std::make_shared<GeneratParClass>();
    return {GeneratParClass::fileNameFor(instance),
            [engine](int version) {
                engine->GF_FILTER[0] = static_cast<std::uint8_t>(version);
                engine->GF_PADSET[1] = static_cast<std::uint8_t>(version * 3);
            },
            [engine] { return engine->settingsBytes(); },
            // The generator views tell what the save returns.
            [engine, instance] {
                const std::string failure = engine->File_Save_Instance(instance);
                if (!failure.empty())
                    platform::tellUser(failure);
                return failure.empty();
            },
            [engine, instance] { engine->File_Load_Instance(instance); }, ByteBuffer(100, 1)};
}

// The pad window reads its file when it is made and writes it at quit.
AutoFile padFile()
{
    auto pad = std::make_shared<ByteBuffer>(PadPresetClass::RecordSize, 0);
    return {MousePad::FileName,
            [pad](int version) { (*pad)[0] = static_cast<std::uint8_t>(version); },
            // Once the window is made, the quit writes what its pad holds.
            [pad] {
                const MousePad *window = MousePad::existing();
                return window ? window->PadC()->SavePad() : *pad;
            },
            [pad] {
                if (MousePad *window = MousePad::existing()) {
                    MousePad::writeSettings();
                    return platform::readWholeFile(platform::dataFolder() / MousePad::FileName) ==
                           window->GF_PADSET;
                }
                return AppUtilities::Preference_File_Save_Bin(MousePad::FileName, *pad);
            },
            [] {
                MousePad::destroy();
                MousePad::instance();
            },
            ByteBuffer(10, 7)};
}

std::vector<AutoFile> automaticFiles()
{
    return {libraryFile(),
            collectionFile(),
            templateFile(Kind::Sequencer),
            templateFile(Kind::Filter),
            generatorFile(GeneratParClass::GeneticsInstance),
            generatorFile(GeneratParClass::MorpherInstance),
            padFile()};
}

class AutomaticFiles : public FilesTest
{
protected:
    void TearDown() override
    {
        MousePad::destroy();
        Templates_Module::resetForTests();
        FilesTest::TearDown();
    }

    static std::filesystem::path pathOf(const AutoFile &file)
    {
        return platform::dataFolder() / file.name;
    }

    static std::vector<std::string> leftovers()
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(platform::dataFolder()))
            if (platform::isTemporaryName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        return names;
    }

    bool toldAbout(const std::string &name) const
    {
        return std::any_of(told.begin(), told.end(), [&](const std::string &text) {
            return text.find(name) != std::string::npos;
        });
    }
};

// A FIFO in the place of any file the editor reads at start-up, or when a window first needs
// it, never holds the editor up: each reader gives up on it at once (and keeps it aside where it
// keeps a damaged file aside).
TEST_F(AutomaticFiles, AFifoInTheirPlaceNeverHoldsUpTheReaders)
{
    struct Reader
    {
        std::string what;
        std::filesystem::path path;
        std::function<void()> read;
    };
    std::vector<Reader> readers{
        {"library category names", platform::dataFolder() / Library_Class::AutoFileName,
         [] { Library_Class::PreLoad_Cat_Labels(); }},
        {"user banks", PreSave_Module::userFilePath(), [] { PreSave_Module::PreLoad_User(); }},
        {"main settings", Preferences_Module::iniPath(),
         [] { Preferences_Module::ReadWriteIni("R"); }},
        {"preferences", Preferences_Module::prefPath(),
         [] { Preferences_Module::ReadWrite_PREF(true); }},
        {"MIDI settings", MidiSettingsFile::path(), [] { MidiSettingsFile::ReadWriteMIDI("R"); }},
        {"X-Y pad", platform::dataFolder() / MousePad::FileName,
         [] { AppUtilities::Preference_File_Load_Bin(MousePad::FileName); }},
    };
    for (const AutoFile &file : automaticFiles())
        if (file.name != MousePad::FileName)
            readers.push_back({file.name, pathOf(file), file.start});
    for (const Reader &reader : readers) {
        SCOPED_TRACE(reader.what);
        ASSERT_TRUE(FifoInPlace::make(reader.path));
        EXPECT_TRUE(FifoInPlace::endsWithin(reader.path, reader.read))
            << "the reader waited for a writer";
        for (const auto &folder : {platform::dataFolder(), platform::preferencesFolder()})
            for (const auto &entry : std::filesystem::directory_iterator(folder))
                if (!entry.is_directory())
                    std::filesystem::remove(entry.path());
    }
    Declaration_Module::X_PROG.clear();
    Preferences_Module::Main_Ini = Preferences_Module::MainIniValues{};
}

TEST_F(AutomaticFiles, ADamagedFileLeftInPlaceIsNeverSavedOver)
{
    for (const AutoFile &file : automaticFiles()) {
        SCOPED_TRACE(file.name);
        const auto path = pathOf(file);
        ASSERT_EQ(platform::writeFileAtomically(path, file.damaged), "");
        told.clear();
        {
            // Read-only at start: the damaged file cannot be moved aside.
            DiskTrouble trouble(platform::dataFolder());
            trouble.makeReadOnly();
            if (!trouble.real())
                GTEST_SKIP() << "this machine allows neither a read-only mount nor permissions";
            file.start();
        }
        EXPECT_TRUE(toldAbout(file.name)) << "the start tells of the damaged file";
        EXPECT_EQ(platform::readWholeFile(path), file.damaged);

        // Writable at quit: still nothing is written over it, and the user is told.
        told.clear();
        file.change(1);
        EXPECT_FALSE(file.save());
        EXPECT_EQ(platform::readWholeFile(path), file.damaged);
        EXPECT_TRUE(toldAbout(file.name)) << "the quit tells why it was not saved";
        EXPECT_TRUE(leftovers().empty());
        std::filesystem::remove(path);
    }
}

TEST_F(AutomaticFiles, ADamagedFileIsKeptAsideAndTheQuitWritesANewOneBesideIt)
{
    for (const AutoFile &file : automaticFiles()) {
        SCOPED_TRACE(file.name);
        const auto path = pathOf(file);
        ASSERT_EQ(platform::writeFileAtomically(path, file.damaged), "");
        told.clear();
        file.start();
        EXPECT_TRUE(toldAbout(file.name + ".damaged")) << "the start says where it went";
        const auto aside = std::filesystem::path(path.string() + ".damaged");
        EXPECT_EQ(platform::readWholeFile(aside), file.damaged);

        file.change(1);
        EXPECT_TRUE(file.save());
        EXPECT_EQ(platform::readWholeFile(path), file.image());
        EXPECT_EQ(platform::readWholeFile(aside), file.damaged);
        std::filesystem::remove(path);
        std::filesystem::remove(aside);
    }
}

// The saving process is killed while it saves over and over: what is left is the file of a
// finished save, whole, and the next start reads it without a word.
TEST_F(AutomaticFiles, AKillDuringASaveLeavesThePreviousOrTheNewFileWhole)
{
    for (const AutoFile &file : automaticFiles()) {
        SCOPED_TRACE(file.name);
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            for (int version = 1;; ++version) {
                file.change(version % 5 + 1);
                if (!file.save())
                    ::_exit(2);
                if (::write(reports[1], &version, sizeof version) != sizeof version)
                    ::_exit(3);
            }
        }
        ::close(reports[1]);
        // Killed after a few whole saves, at whatever point of the next one it has reached.
        int last = 0;
        while (last < 3 && ::read(reports[0], &last, sizeof last) == sizeof last) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Saves that finished after the last read report are still in the pipe.
        for (int more = 0; ::read(reports[0], &more, sizeof more) == sizeof more;)
            last = more;
        ::close(reports[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process failed on its own: " << status;
        ASSERT_GE(last, 3);

        // The file is the one of the last finished save or of the save that was running.
        const auto left = platform::readWholeFile(pathOf(file));
        ASSERT_TRUE(left);
        file.change(last % 5 + 1);
        const auto finished = file.image();
        file.change((last + 1) % 5 + 1);
        const auto running = file.image();
        EXPECT_TRUE(*left == finished || *left == running) << left->size() << " bytes";

        told.clear();
        file.start();
        EXPECT_TRUE(told.empty()) << told.front();
        EXPECT_TRUE(std::filesystem::exists(pathOf(file)));
        // A temporary the kill left behind belongs to this file; the next start sweeps it.
        for (const auto &name : leftovers()) {
            EXPECT_EQ(name.rfind(file.name + ".tmp-", 0), 0U) << name;
            std::filesystem::remove(platform::dataFolder() / name);
        }
    }
}

// A disk too small for the new files: each file is the previous one, and the user was told
// so, or the new one whole.
TEST_F(AutomaticFiles, AFullDiskKeepsThePreviousFileAndTellsTheUser)
{
    DiskTrouble trouble(folder());
    // Room for the first, small files; not for the larger library and collection after them.
    const bool small = trouble.mountSmall(1'200'000);
    RecordProperty("full disk", small ? "tmpfs" : "injected");
    auto files = automaticFiles();
    for (const AutoFile &file : files) {
        file.change(1);
        ASSERT_TRUE(file.save()) << file.name;
    }
    if (!small)
        trouble.inject(ENOSPC);
    told.clear();
    int kept = 0;
    for (const AutoFile &file : files) {
        SCOPED_TRACE(file.name);
        file.change(1);
        const auto previous = file.image();
        file.change(3);
        const bool saved = file.save();
        const auto left = platform::readWholeFile(pathOf(file));
        ASSERT_TRUE(left);
        if (saved) {
            EXPECT_EQ(*left, file.image());
            continue;
        }
        ++kept;
        EXPECT_EQ(*left, previous);
        EXPECT_TRUE(toldAbout(file.name));
    }
    EXPECT_GE(kept, 2) << "the library and the collection do not fit";
    EXPECT_TRUE(leftovers().empty());
    trouble.end();
    trouble.unmount();
}

} // namespace
