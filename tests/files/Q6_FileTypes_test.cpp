/*
 * Checks the list of file types and how a single type matches a path and becomes a file dialog
 * filter. The list is built through _Initialize and compared row by row with a table, by object
 * identity as well as by text, because the accessors and the list must share the same objects.
 */
#include "files/Q6_FileTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(FileTypes, ElevenTypesInTheirOrderWithTheirExtensions)
{
    // The second call must leave the list as it is. If it appended the types again, the size check
    // below would find 22 entries instead of 11.
    Q6_FileTypes::_Initialize();
    Q6_FileTypes::_Initialize();
    struct Row
    {
        // A reference keeps the address of the shared object, which is compared with the pointer
        // in the list; a copy would have another address.
        const FileType &type;
        const char *name;
        const char *extensions;
    };
    const Row rows[] = {
        {Q6_FileTypes::Q6_SingleProgram(), "Orvane-6 Program", ".q6_p"},
        {Q6_FileTypes::Q6_MainSettings(), "Orvane-6 Main Settings", ".q6_m"},
        {Q6_FileTypes::Q6_ProgramBank(), "Orvane-6 Program Bank", ".q6_b"},
        {Q6_FileTypes::Q6_Library(), "Orvane-6 Program Library", ".q6_l"},
        {Q6_FileTypes::RawSysex(), "Raw Sysex Data", ".syx"},
        {Q6_FileTypes::Q6_AllData(), "Orvane-6 All Banks Data", ".orvane_6"},
        {Q6_FileTypes::Q6_SequencerTemplates(), "Orvane-6 Sequencer Templates", ".q6sq"},
        {Q6_FileTypes::Q6_FilterTemplates(), "Orvane-6 Filter Templates", ".q6ft"},
        {Q6_FileTypes::Q6_ArpTemplates(), "Orvane-6 Arp Templates", ".q6ap"},
        {Q6_FileTypes::Orvane6BanksCollection(), "Orvane-6 Banks Collection", ".q6_bankcol"},
        {Q6_FileTypes::Orvane6Banks(), "Orvane-6 Banks", ".syx;.q6_b"},
    };
    const auto &all = Q6_FileTypes::pAllFileTypes();
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(all[i], &rows[i].type);
        EXPECT_EQ(rows[i].type.Name, rows[i].name);
        EXPECT_EQ(rows[i].type.Extensions, rows[i].extensions);
        const bool raw = &rows[i].type == &Q6_FileTypes::RawSysex();
        EXPECT_EQ(rows[i].type.MacCreator, raw ? "XK01" : "");
        EXPECT_TRUE(rows[i].type.Imported);
    }
    EXPECT_EQ(&Q6_FileTypes::RawSysex(), &Q6_FileTypes::RawSysex());
    EXPECT_EQ(Q6_FileTypes::Orvane6Banks().extensionList(),
              (std::vector<std::string>{".syx", ".q6_b"}));
}

TEST(FileTypes, MatchingAndDialogFilters)
{
    const auto &banks = Q6_FileTypes::Orvane6Banks();
    EXPECT_TRUE(banks.matches("/a/Bank.SYX"));
    EXPECT_TRUE(banks.matches("/a/Bank.q6_b"));
    // The whole extension has to agree: .q6_bankcol begins with .q6_b and is still refused.
    EXPECT_FALSE(banks.matches("/a/Bank.q6_bankcol"));
    // An extension in a folder name does not count.
    EXPECT_FALSE(banks.matches("/a/.syx/file"));
    EXPECT_EQ(Q6_FileTypes::filter({&Q6_FileTypes::Q6_SingleProgram(), &Q6_FileTypes::RawSysex()}),
              "Orvane-6 Program (*.q6_p);;Raw Sysex Data (*.syx)");
    EXPECT_EQ(banks.filterEntry(), "Orvane-6 Banks (*.syx *.q6_b)");
}

} // namespace
