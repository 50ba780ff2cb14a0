#include "midi/Program_Module.h"

#include "banks/DumpChecks.h"
#include "banks/EditBufferRequests.h"
#include "banks/LibraryHooks.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ProgramRequests.h"
#include "banks/SlotWrites.h"
#include "banks/SlotsToWriteAgain.h"
#include "files/File_Manager.h"
#include "midi/BankReceive.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/KVL_Zip.h"
#include "midi/Q6_Select_Module.h"
#include "midi/SysexHooks.h"
#include "midi/SysexMessage.h"
#include "midi/TransferLink.h"
#include "model/Declaration_Module.h"
#include "model/ProgramDisplayHooks.h"
#include "model/ProgramStore.h"
#include "model/newUpdateModule.h"
#include "platform/core/Errors.h"
#include "platform/core/PopUpMenu.h"
#include "platform/core/Timer.h"
#include "platform/core/UserNotice.h"

#include <vector>

namespace Program_Module {

bool Receive_ON = false;
std::int64_t Cur_SBn = 0;
std::int64_t Cur_SPr = 0;

namespace {

// Messages this short cannot be dumps; they are shown for diagnosis.
constexpr std::size_t DiagnosticLength = 16;

void showDiagnostic(const platform::ByteBuffer &message)
{
    platform::tellUser("PROGRAM EDIT BUFFER DUMP len:( " + std::to_string(message.size()) + ") " +
                       KVL_MIDI_Module::Display_Excl(message));
}

void storeInSlot(std::int64_t bank, std::int64_t program, const platform::ByteBuffer &data)
{
    // The synthesizer may not hold what the store shows there (the user was told so): the
    // store's program is the one kept, and the editor writes it back.
    if (SlotsToWriteAgain::listed(bank, program))
        return;
    // A write of the slot still waiting to leave, or not yet stored by the synthesizer: what it
    // sends for the slot is what the write replaces.
    if (!SlotWrites::settled(bank, program))
        return;
    auto &store = Declaration_Module::X_PROG;
    if (store.has(bank, program)) {
        store(bank, program).SetData(data);
    } else {
        ULK_Program received;
        received.SetData(data);
        store.put(bank, program, received);
    }
}

// Programs the synthesizer sent of itself that the panel took: a second look asked before one of
// them moves the panel no more.
std::uint64_t panelTakenOfItself = 0;

// The synthesizer sent the slot's program. With toPanel the panel takes it; with toStore the
// store takes it. Sent of itself, its slot becomes current; the answer to a selection leaves the
// current slot as the selection and the user since (a bank button) made it.
void programArrived(std::int64_t bank, std::int64_t program, const platform::ByteBuffer &data,
                    bool toPanel, bool toStore, bool ofItself)
{
    if (toPanel) {
        // The synthesizer holds this program now: a selection still waiting after a write
        // would take it away.
        Q6_Select_Module::End_Selection_After_Write();
        if (ofItself) {
            // The user edited the panel: the edit is not lost without a word.
            if (Declaration_Module::EVL_EDIT && Q6_Select_Module::Panel_Edited() &&
                Declaration_Module::EVL_EDIT->Data != data)
                platform::tellUser("The synthesizer sent its program " +
                                   Declaration_Module::FormatPrg(bank, program) +
                                   ": it replaced the edited program on the panel.");
            Cur_SBn = bank;
            Cur_SPr = program;
            Q6_Select_Module::Slot_Arrived(bank, program);
            ++panelTakenOfItself;
        }
        if (Declaration_Module::EVL_EDIT) {
            newUpdateModule::undoHistory().Program_Arriving(data);
            Declaration_Module::EVL_EDIT->SetData(data);
            TransferLink::panelReplaced();
        }
    }
    if (toStore)
        storeInSlot(bank, program, data);
    sysexHooks().updateProgramBanks(bank);
    // A slot made current by the synthesizer is shown as current everywhere (the bank lists mark
    // its row), as a selection's is.
    if (toPanel && ofItself)
        Show_Current_Slot();
    else
        Show_Current_Bank();
    if (Declaration_Module::EVL_EDIT)
        sysexHooks().displaySound(*Declaration_Module::EVL_EDIT);
    if (toPanel)
        Q6_Select_Module::Program_Arrived();
}

// A program of the bank receive under way: the store takes it where toStore.
void receivedForTheReceive(std::int64_t bank, std::int64_t program,
                           const platform::ByteBuffer &data, bool toStore)
{
    if (toStore)
        storeInSlot(bank, program, data);
    if (BankReceive *receive = BankReceive::active())
        receive->programStored(bank, program,
                               NewLibrary_Module::Display_Name_Trimmed(
                                   Declaration_Module::X_PROG(bank, program).Name()));
}

// Asks for the slot again: the synthesizer sent of itself a program of it that differs from the
// last one written there. Once: a dump that comes while a second look of its slot waits adds none.
void lookAgain(std::int64_t bank, std::int64_t program)
{
    const std::uint64_t key = SlotWrites::newKey();
    if (!ProgramRequests::secondLookAsked({key, bank, program, Q6_Select_Module::Selection_Key(),
                                           panelTakenOfItself,
                                           platform::Timer::nowMilliseconds()}))
        return;
    KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::Program), bank, program,
                                  {ProgramRequests::Asker::SecondLook, key});
}

// The answer to a second look: where no write into the slot was accepted since it was asked
// (toStore), it is what the synthesizer holds. The same as the last program written, the dump
// that made the editor look was an old answer, and nothing moves; another, the synthesizer truly
// holds it (the user saved a program on it): taken as a program it sent of itself, the panel
// only where no selection nor another such program came since.
void secondLookAnswered(std::uint64_t key, std::int64_t bank, std::int64_t program,
                        const platform::ByteBuffer &data, bool toStore)
{
    const auto look = ProgramRequests::secondLookAnswered(key);
    if (!look || !toStore)
        return;
    const auto written = SlotWrites::lastWritten(bank, program);
    if (written && *written == data) {
        storeInSlot(bank, program, data);
        return;
    }
    const bool toPanel = !Receive_ON && look->selection == Q6_Select_Module::Selection_Key() &&
                         look->takenOfItself == panelTakenOfItself;
    programArrived(bank, program, data, toPanel, true, true);
}

} // namespace

void Show_Current_Slot()
{
    // The number is the current slot's; the name and category are those of the program on the
    // panel, which after an audition or a bank receive is not what the store holds there.
    ULK_Program *shown = Declaration_Module::EVL_EDIT.get();
    auto &display = programDisplayHooks().showProgramDisplay;
    if (display.isSet() && shown && shown->OK()) {
        std::string category;
        try {
            category = shown->Category();
        } catch (const platform::NilObjectError &) {
            // No library yet (early start-up): the display shows no category.
        }
        display(shown->Name(), category, Declaration_Module::FormatPrg(Cur_SBn, Cur_SPr));
    }
    sysexHooks().showSelection(Cur_SBn, Cur_SPr);
    Show_Current_Bank();
}

void Show_Current_Bank()
{
    libraryHooks().displayBank();
}

void Sound_Dump(const platform::ByteBuffer &message)
{
    if (message.size() < DiagnosticLength) {
        showDiagnostic(message);
        return;
    }
    if (message.size() != KVL_Zip::ProgramDumpSize)
        return;
    const std::int64_t bank = message[4];
    const std::int64_t program = message[5];
    // A dump may carry up to 127 in both bytes; only the synthesizer's banks are slots.
    if (bank >= ProgramStore::SynthesizerBanks || program >= ProgramStore::ProgramsPerBank)
        return;
    const auto data = KVL_Zip::UnPackData(message);
    // A damaged dump stores nothing; a bank receive then finds its slot missing.
    if (data.size() != KVL_Zip::ProgramSize)
        return;
    if (const auto answer = ProgramRequests::answered(bank, program)) {
        // The answer to a request an earlier answer for its slot served.
        if (answer->servedBefore)
            return;
        // A slot whose write may have been dropped keeps the program written, store and panel,
        // against an answer that differs. A check's part in the answer is its check's; what else
        // it serves (a click or a bank receive asking for the slot too) takes it as its own.
        const bool inDoubt = DumpChecks::answerArrived(bank, program, data, answer);
        // It holds what a write accepted since it was asked replaces: the store keeps the
        // write. A selection's takes the panel only for the selection's own slot (not one the
        // synthesizer skipped: the panel stays on the slot the user chose), where it is still the
        // current one, the user has not edited the panel since and the synthesizer sent nothing
        // of itself since.
        const bool toStore = !answer->writtenSince && !inDoubt;
        bool toPanel = false;
        bool selection = false;
        bool receive = false;
        std::uint64_t secondLook = 0;
        std::vector<ProgramRequests::Served> served = answer->alsoServes;
        served.push_back({answer->from, answer->askerEnded});
        for (const ProgramRequests::Served &each : served) {
            // Asked for by what has ended (a bank receive closed): nobody's to take but the
            // store's. A check's part was weighed above.
            if (each.askerEnded || each.from.asker == ProgramRequests::Asker::Check)
                continue;
            if (each.from.asker == ProgramRequests::Asker::Receive) {
                receive = true;
                continue;
            }
            if (each.from.asker == ProgramRequests::Asker::SecondLook) {
                secondLook = answer->askedSlot == program ? each.from.key : 0;
                continue;
            }
            selection = true;
            toPanel = toPanel || (toStore && answer->askedSlot == program &&
                                  Q6_Select_Module::Answer_Replaces_Panel(each.from.key));
        }
        if (selection)
            programArrived(bank, program, data, toPanel, toStore, false);
        else if (secondLook != 0)
            secondLookAnswered(secondLook, bank, program, data, toStore);
        else if (!receive && toStore)
            programArrived(bank, program, data, false, true, false);
        // Stored once: a receive served with a selection goes on with what the store took.
        if (receive)
            receivedForTheReceive(bank, program, data, toStore && !selection);
        return;
    }
    // Nobody asked for it (the synthesizer sent it of itself), or it answers a request no longer
    // out. A check's held up answer settles the check alone.
    const bool checksLate = DumpChecks::lateAnswer(bank, program);
    const bool inDoubt = DumpChecks::answerArrived(bank, program, data, std::nullopt);
    if (checksLate)
        return;
    // A slot in doubt keeps the program written, store and panel: its check asks for it. Selected
    // on the synthesizer, the slot becomes current with the program written on the panel, which
    // the synthesizer's edit buffer takes once the check is over.
    if (inDoubt) {
        if (Receive_ON) {
            receivedForTheReceive(bank, program, data, false);
        } else if (const auto written = DumpChecks::keepsThePanel(bank, program, data)) {
            programArrived(bank, program, *written, true, false, true);
        }
        return;
    }
    // It may still be the answer to a request the editor sent, within that request's time: it
    // moves no panel and replaces no edit, and the store takes it where nothing was written into
    // the slot since that request.
    const auto askedMark = ProgramRequests::mayAnswer(bank, program);
    const bool askedAfterTheWrite =
        askedMark && !SlotWrites::writtenSince(bank, program, *askedMark);
    // Tied to no request made after the last write into the slot, a program that differs from that
    // write may be an old answer: it replaces nothing, and the synthesizer is asked for the slot.
    const auto written = SlotWrites::lastWritten(bank, program);
    if (written && *written != data && !askedAfterTheWrite) {
        lookAgain(bank, program);
        if (Receive_ON)
            receivedForTheReceive(bank, program, data, false);
        return;
    }
    if (askedMark) {
        if (Receive_ON)
            receivedForTheReceive(bank, program, data, askedAfterTheWrite);
        else
            programArrived(bank, program, data, false, askedAfterTheWrite, false);
        return;
    }
    if (!Receive_ON)
        programArrived(bank, program, data, true, true, true);
    else
        receivedForTheReceive(bank, program, data, true);
}

void Panel_Dump(const platform::ByteBuffer &message)
{
    if (message.size() == KVL_Zip::EditDumpSize) {
        auto &edit = Declaration_Module::EVL_EDIT;
        // The answer to the oldest request out, damaged or not.
        const auto request =
            EditBufferRequests::answered(edit ? edit->Data : platform::ByteBuffer{});
        // Asked before a selection, it holds the program selected away from: it replaces
        // nothing and serves no purpose. A purpose waiting is served by the answer to a request
        // asked now, after the selection (held while the selection waits).
        if (request && request->overtaken) {
            if (KVL_MIDI_Module::Purpose_Waits())
                KVL_MIDI_Module::Dump_Request(static_cast<int>(SysexMessage::Request::EditBuffer),
                                              0, 0);
            return;
        }
        auto data = KVL_Zip::UnPackData(message);
        if (!edit || data.size() != KVL_Zip::ProgramSize)
            return;
        // The slot selected last is in doubt: what the synthesizer's edit buffer holds of it
        // replaces no program written, and the edit buffer takes the panel once the check is over.
        const auto panelSlot = Q6_Select_Module::Panel_Slot();
        const bool slotInDoubt =
            panelSlot &&
            DumpChecks::keepsThePanel(panelSlot->first, panelSlot->second, data).has_value();
        Q6_Select_Module::End_Selection_After_Write();
        bool replaced = false;
        // What the panel holds coming back (every return to the main window asks for it)
        // keeps the undo history and its texts; another program ends it. Changes the
        // synthesizer never got are not replaced by what it held before them, nor is the
        // program of a selection that waits for its slot by what the synthesizer held before it.
        // An edit the user made after the request stays: it reached the synthesizer after the
        // request, and the answer lacks it. What a selection or a program arriving put there
        // since is no edit.
        const bool edited = Q6_Select_Module::Panel_Edited();
        if (!slotInDoubt && !TransferLink::panelHoldsUnsentEdits() &&
            !Q6_Select_Module::Selection_Waits() &&
            !(request && request->panelChangedSince && edited)) {
            newUpdateModule::undoHistory().Program_Arriving(data);
            edit->SetData(std::move(data));
            replaced = true;
            // Sent of itself (its own panel loaded another program), it takes the edit program's
            // place as another program does; an edit of the user's is not lost without a word.
            if (!request && edited)
                platform::tellUser("The synthesizer sent the program in its edit buffer: it "
                                   "replaced the edited program on the panel.");
        }
        // One reply serves every pending purpose, in this order; each flag is cleared first.
        if (KVL_MIDI_Module::WRITE_ADD_toLIB) {
            KVL_MIDI_Module::WRITE_ADD_toLIB = false;
            sysexHooks().addToLibrary(*edit);
        }
        if (KVL_MIDI_Module::WRITE_ADD_toPHAN) {
            KVL_MIDI_Module::WRITE_ADD_toPHAN = false;
            sysexHooks().addToPhantom(*edit);
        }
        if (KVL_MIDI_Module::WRITE_ADD_toWRITE) {
            KVL_MIDI_Module::WRITE_ADD_toWRITE = false;
            sysexHooks().showWriteDialog();
        }
        if (KVL_MIDI_Module::WRITE_ADD_toSAVE) {
            KVL_MIDI_Module::WRITE_ADD_toSAVE = false;
            if (sysexHooks().loadProgramFile.isSet())
                sysexHooks().loadProgramFile();
            else
                File_Manager::Load_RAM_Program_As("");
        }
        sysexHooks().displaySound(*edit);
        if (replaced)
            Q6_Select_Module::Program_Arrived();
    } else if (message.size() < DiagnosticLength) {
        showDiagnostic(message);
    }
}

int PopMenu(const std::vector<std::string> &items, int, int)
{
    // The menu opens at the mouse, which is where every caller asks for it.
    platform::MenuItem root;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == platform::MenuItem::SeparatorText)
            root.appendSeparator();
        else if (!items[i].empty())
            root.append(items[i], static_cast<std::int64_t>(i) + 1);
    }
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    if (!chosen || chosen->tag <= 0)
        return -1;
    return static_cast<int>(chosen->tag - 1);
}

} // namespace Program_Module
