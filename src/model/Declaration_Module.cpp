/*
 * Holds the state that the editor's parts share and small helpers that work on it. Offspring enter
 * both the store and the top list as copies, so later changes to a source program do not reach
 * them. The category menu tags each entry with its category number, reads the choice back from the
 * tag and hands it on through the model hooks. The remaining helpers build file names and format
 * or bound values.
 */
#include "model/Declaration_Module.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "model/ModelHooks.h"
#include "platform/core/PopUpMenu.h"

#include <cstdio>

namespace Declaration_Module {

ProgramStore X_PROG;
std::unique_ptr<ULK_Program> EVL_EDIT;
std::shared_ptr<SeqPolyClass> EVL_SEQ;
std::shared_ptr<drag_Class_Prg> DRAG_P;
std::array<std::unique_ptr<ULK_Program>, 100> MW_Kid;
std::array<std::unique_ptr<ULK_Program>, TopKidsCapacity> TopKids;
std::int64_t TopKidsCount = 0;
std::unique_ptr<ULK_Program> SEQ_COPY;
std::unique_ptr<ULK_Program> ARP_COPY;
std::unique_ptr<ULK_Program> FLT_COPY;
platform::ByteBuffer COPY_Layer;
platform::ByteBuffer MIDIOutXBuffer;
platform::MenuItem BaseMenu;
std::int64_t OKSelect = 0;
bool LIVEEDIT = false;
std::array<std::string, 128> CCCol;
std::int64_t TimeIntRP = 0;
std::int64_t Win_GENE = 0;
std::int64_t Win_Open_SN = 0;
std::int64_t Win_Snap = 0;
bool MousePad_ON = false;
std::int64_t GlbNoShow = 0;
bool LRES = false;
bool offline = false;
std::int64_t Wood_Width = 22;
bool BULL = false;

void fillOffspringBank()
{
    // Only the first offspring decides whether there is a breeding to show; a later gap empties
    // its slot below, so no program of an earlier breeding stays in the bank.
    if (!MW_Kid[0])
        return;
    for (std::size_t kid = 0; kid < MW_Kid.size(); ++kid) {
        const auto slot = static_cast<std::int64_t>(kid);
        if (MW_Kid[kid])
            X_PROG.put(ProgramStore::OffspringBank, slot, *MW_Kid[kid]);
        else
            X_PROG.set(ProgramStore::OffspringBank, slot, nullptr);
    }
}

bool addTopKid(const ULK_Program &program)
{
    // The count is checked while still signed, because a negative one cast to an index would
    // become huge.
    if (TopKidsCount < 0 || TopKidsCount >= static_cast<std::int64_t>(TopKidsCapacity))
        return false;
    auto copy = std::make_unique<ULK_Program>();
    copy->CopyFrom(program);
    TopKids[static_cast<std::size_t>(TopKidsCount)] = std::move(copy);
    // Raised only after the entry is stored, so every entry that this function counts holds a
    // program.
    ++TopKidsCount;
    return true;
}

std::string INI_File_Name()
{
    return "qvn6pro.ini";
}

std::string Data_User_File_Name()
{
    return "qv6_user.dat";
}

std::string MIDI_File_Name()
{
    return "ulkkvlqvn6.ini";
}

std::string PREF_File_Name()
{
    return "qvn6rf.ini";
}

std::string FormatPrg(std::int64_t bank, std::int64_t program)
{
    char text[32];
    // Bank 3, program 7 gives 3 * 100 + 7 = "307". The cast matches the format on platforms where
    // the 64-bit type is not long long.
    std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(bank * 100 + program));
    return text;
}

std::string FormatBank(std::int64_t bank)
{
    if (bank >= 0 && bank <= 4)
        return "USER " + std::to_string(bank + 1);
    if (bank >= 5 && bank <= 9)
        return "FACTORY " + std::to_string(bank - 4);
    return {};
}

void PopCatMenu(const std::string &mode, std::int64_t bank, std::int64_t program)
{
    // A slot that holds no program cannot take a category: refuse before showing the menu
    // rather than fail after the user chose.
    if (mode == "BN" && !X_PROG.has(bank, program))
        return;
    if (mode == "ED" && !EVL_EDIT)
        return;

    // With no library loaded, the labels of a newly made Library_Class serve; the const reference
    // keeps them usable after that temporary is gone.
    const auto &labels =
        NewLibrary_Module::PLIB ? NewLibrary_Module::PLIB->Cat_Label : Library_Class().Cat_Label;
    BaseMenu = platform::MenuItem{};
    for (std::int64_t category = 0; category <= ULK_Program::HighestCategory; ++category)
        BaseMenu.append(labels[static_cast<std::size_t>(category)], category);

    const platform::MenuItem *chosen = platform::popUpMenu(BaseMenu);
    if (!chosen || chosen->tag < 0 || chosen->tag > ULK_Program::HighestCategory)
        return;
    const std::int64_t category = chosen->tag;

    if (mode == "RN") {
        modelHooks().renameCategoryChosen(category);
    } else if (mode == "WR") {
        modelHooks().writeCategoryChosen(category);
    } else if (mode == "ED") {
        // The category is set before the send, so the program that goes out already carries it.
        EVL_EDIT->SetCat(category);
        modelHooks().sendEditProgram(*EVL_EDIT, true);
    } else if (mode == "BN") {
        // The slot takes the category only once the synthesizer got it: the writer stores what
        // went out, and a write that cannot go out, or would undo one still to leave, leaves the
        // slot as it was (the user is told).
        ULK_Program written;
        written.CopyFrom(X_PROG(bank, program));
        written.SetCat(category);
        modelHooks().rewriteProgram(written, bank, program, true);
    }
}

std::int64_t AssertSize(std::int64_t value, std::int64_t low, std::int64_t high)
{
    // With crossed bounds the order of the tests shows: for low 8 and high 3, the value 5 gives 8
    // but 9 gives 3.
    if (value < low)
        return low;
    if (high < value)
        return high;
    return value;
}

std::string AssertString(const std::string &text, std::int64_t length)
{
    // A negative length counts as 0 and yields empty text; cast directly it would ask for a huge
    // padding.
    const auto wanted = static_cast<std::size_t>(length < 0 ? 0 : length);
    if (text.size() > wanted)
        return text.substr(0, wanted);
    return text + std::string(wanted - text.size(), ' ');
}

} // namespace Declaration_Module
