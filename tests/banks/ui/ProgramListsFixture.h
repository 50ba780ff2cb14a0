/*
 * Gives each list test a fresh in-process world and records what the code under test does to it.
 * SetUp() fills the global library and the 1000 program slots, then installs hooks whose lambdas
 * read the fixture's fields for their answers and log each call in other fields. A test sets a
 * menu choice, answers or a path, acts on a list, then reads the logs or takeSent(). Because
 * library, slots and hooks are global, TearDown() puts the hooks back, and a derived fixture must
 * destroy its list before calling it.
 */
#pragma once

// Shared set-up of the bank manager's list tests: a library, a store of named programs, the
// synthesizer simulated in process, and fakes for menus, questions, file dialogs and the
// program spool window.

#include "banks/BankWriterHooks.h"
#include "banks/LibraryHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "files/FileHooks.h"
#include "midi/Declarations.h"
#include "midi/KVL_Zip.h"
#include "midi/Program_Module.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/UserNotice.h"
#include "platform/core/UserQuestion.h"
#include "platform/gui/ModalRun.h"
#include "support/SynthLink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class ProgramListsFixture : public ::testing::Test
{
protected:
    using Bytes = platform::ByteBuffer;

    // Filled by position in the spool hooks, so the order of the fields is part of their contract.
    struct SpoolCall
    {
        std::string kind;
        // The last of these holds the category for "write", the bank for "init" and 0 for "paste".
        std::int64_t first = 0, last = 0, bankOrCategory = 0;
        std::string caption, question;
        std::vector<std::int64_t> rows;
        std::int64_t bank = -1; // the bank a paste or library write goes to
    };

    // Builds a 1024-byte program: a 7-bit filler, the category at byte 115 and the name in bytes
    // 116 to 135. With seed 0, byte 100 is 300 & 0x7F = 44. Seeds that differ by 128 give the same
    // filler.
    static Bytes record(std::uint8_t category, const std::string &name, std::uint8_t seed = 0)
    {
        Bytes bytes(1024, 0);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 3 + seed) & 0x7F);
        bytes[115] = category;
        std::string padded = name;
        // Pads a short name with spaces and cuts a longer one, so the copy below writes exactly 20
        // bytes.
        padded.resize(20, ' ');
        std::copy(padded.begin(), padded.end(), bytes.begin() + 116);
        return bytes;
    }
    static ULK_Program programOf(std::uint8_t category, const std::string &name,
                                 std::uint8_t seed = 0)
    {
        ULK_Program p;
        p.SetData(record(category, name, seed));
        return p;
    }
    static std::string slotName(int bank, int slot)
    {
        // Appended, not "B" + std::to_string(bank) + ...: GCC 12 at -O3 reports that as a copy
        // beyond any object's size inside the standard library (a false report).
        std::string name = "B";
        name += std::to_string(bank);
        name += 'S';
        name += std::to_string(slot);
        return name;
    }

    void SetUp() override
    {
        link = std::make_unique<SynthLink>();
        NewLibrary_Module::PLIB = std::make_unique<Library_Class>();
        // Categories repeat every 26 slots, so slots 4, 30, 56 and 82 carry category 4, while
        // category 25 gets only 25, 51 and 77. The highest seed is 90 + 99 = 189, which fits the
        // byte.
        for (int bank = 0; bank < 10; ++bank)
            for (int slot = 0; slot < 100; ++slot)
                Declaration_Module::X_PROG.put(
                    bank, slot,
                    programOf(static_cast<std::uint8_t>(slot % 26), slotName(bank, slot),
                              static_cast<std::uint8_t>(bank * 10 + slot)));
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        Declarations::GONOT = false;
        Declaration_Module::LIVEEDIT = false;

        // The lambdas hold this fixture's address, so they must be taken out again before it is
        // destroyed.
        platform::popUpMenuHook().set(
            [this](const platform::MenuItem &root) { return chooseFrom(root); });
        platform::userQuestion().ask.set([this](const std::string &text, bool, bool, bool) {
            questions.push_back(text);
            int answer = platform::UserAnswer::Cancel;
            // A question no test has prepared for is answered with Cancel.
            if (!answers.empty()) {
                answer = answers.front();
                answers.pop_front();
            }
            return answer;
        });
        files::fileHooks().chooseFileToOpen.set(
            [this](const std::string &title, const std::string &filter, const std::string &) {
                dialogTitles.push_back(title);
                dialogFilters.push_back(filter);
                // An empty path stands for a cancelled dialog, here and in the save dialog.
                return openPath;
            });
        files::fileHooks().chooseFileToSave.set(
            [this](const std::string &, const std::string &, const std::string &) {
                ++saveDialogs;
                return savePath;
            });
        auto &spool = bankWriterHooks();
        spool.EXE_PasteToProgramBank.set([this](std::int64_t bank, std::int64_t first,
                                                std::int64_t last, const std::string &caption,
                                                const std::string &question) {
            spoolCalls.push_back({"paste", first, last, 0, caption, question, {}, bank});
        });
        spool.EXE_WriteProgramsFromLib.set([this](std::int64_t bank, std::int64_t first,
                                                  std::int64_t last, std::int64_t category,
                                                  const std::string &caption,
                                                  const std::string &question,
                                                  const std::vector<std::int64_t> &rows) {
            spoolCalls.push_back({"write", first, last, category, caption, question, rows, bank});
        });
        spool.EXE_Initialize_Programs_In_Bank.set(
            [this](std::int64_t bank, const std::string &caption, const std::string &question,
                   const std::vector<std::int64_t> &rows) {
                // The list stops before the last field, so bank stays -1 and the bank is found in
                // bankOrCategory.
                spoolCalls.push_back({"init", 0, 0, bank, caption, question, rows});
            });
    }

    void TearDown() override
    {
        platform::ModalRun::setRunner(nullptr);
        platform::popUpMenuHook().reset();
        platform::userQuestion().ask.reset();
        platform::userNotice() = platform::UserNoticeHooks{};
        files::fileHooks().chooseFileToOpen.reset();
        files::fileHooks().chooseFileToSave.reset();
        bankWriterHooks() = BankWriterHooks{};
        libraryHooks() = LibraryHooks{};
        // Click positions in the tests count on rows 48 pixels high, so a test that changes the
        // height must not pass it on.
        NewLibrary_Module::RowsHeight = 48;
        NewLibrary_Module::PLIB.reset();
        Declarations::GONOT = false;
        link.reset();
    }

    // Plays the user in front of the menu: notes all the texts offered and returns the first entry
    // that starts with menuChoice, or null for a menu closed without a choice. The result points
    // into root and lives no longer than it does.
    const platform::MenuItem *chooseFrom(const platform::MenuItem &root)
    {
        offered.clear();
        const platform::MenuItem *chosen = nullptr;
        for (const platform::MenuItem &item : root.children) {
            offered.push_back(item.text);
            if (!menuChoice.empty() && !chosen && item.text.rfind(menuChoice, 0) == 0)
                chosen = &item;
        }
        ++menusShown;
        return chosen;
    }

    // The SysEx messages sent since the last call.
    std::vector<Bytes> takeSent()
    {
        // sentSeen marks how far the log was read: with 5 messages logged and 3 seen, the last 2
        // are returned and the mark moves to 5.
        std::vector<Bytes> result(link->sent.begin() + static_cast<long>(sentSeen),
                                  link->sent.end());
        sentSeen = link->sent.size();
        return result;
    }

    // Writes into the temporary folder and returns the path in the file system's own encoding, the
    // form the lists receive from a file dialog.
    std::string writeFile(const std::string &name, const Bytes &data)
    {
        const QString path = folder.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char *>(data.data()), static_cast<qint64>(data.size()));
        return QFile::encodeName(path).toStdString();
    }

    static Bytes programDump(const Bytes &data, std::uint8_t bank, std::uint8_t slot)
    {
        ULK_Program p;
        p.SetData(data);
        return ZZZZZ::Format_ULK_Program(p, bank, slot);
    }

    // Usable only between SetUp() and TearDown(), while PLIB holds a library.
    Library_Class &lib() { return *NewLibrary_Module::PLIB; }

    std::unique_ptr<SynthLink> link;
    std::size_t sentSeen = 0;
    QTemporaryDir folder;
    // Compared as a prefix, so "Copy: " is enough whatever row the entry names.
    std::string menuChoice;
    std::vector<std::string> offered;
    int menusShown = 0;
    // Used up from the front, one for each question asked.
    std::deque<int> answers;
    std::vector<std::string> questions;
    std::string openPath;
    std::string savePath;
    int saveDialogs = 0;
    std::vector<std::string> dialogTitles, dialogFilters;
    std::vector<SpoolCall> spoolCalls;
};
