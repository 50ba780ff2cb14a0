#pragma once

#include "model/ULK_Program.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One bank of programs staged for writing into the synthesizer, with its write cycle. Ten of
// them, one per bank number, live in Transmit_Support::G5_Bank, which the preset loader fills
// from files as well. Slot i is always written to program i of the destination bank.
//
// The write commands stage copies and then open the transmit window, which paces the writes
// (one program per tick of its timer) and returns when it has closed.
class BankClass
{
public:
    static constexpr std::int64_t Programs = 100;

    // Kinds of transfer, as the transmit window captions them.
    enum Kind : std::int64_t {
        OneBank = 0,
        UserBanks = 1,
        FactoryBanks = 2,
        AllBanks = 3,
        SelectedBanks = 4
    };

    explicit BankClass(std::int64_t bank);
    virtual ~BankClass() = default;

    // One tick of the write cycle: writes the next program, passing over empty slots, or ends
    // the bank when none is left.
    virtual void Transmit_Prog();
    // The dump of that slot has left the output's queue: it counts as written, and the next
    // tick is armed (or the bank ends).
    void Transmit_Written(std::int64_t slot);
    // How long the step into the slot the next tick writes waits (BankTransmit::slotWaits), 0
    // for none: another writer's earlier write of it, an exchange's second dump, would otherwise
    // overwrite this one in the synthesizer.
    int nextSlotWaits() const;
    // The three-digit number of program p of this bank ("507" for bank 5, program 7).
    virtual std::string get_Prog_Format(std::int64_t program) const;
    virtual void Send_Bank(std::int64_t destination, bool start);
    // Begins writing this bank into bank destination: the first program at once.
    virtual void Transmit_Start(std::int64_t destination);
    virtual void Transmit_End();
    virtual void Send_Selected(const std::vector<std::int64_t> &sources,
                               const std::vector<std::int64_t> &destinations, bool start);
    virtual void Send_Banks_ALL(bool start);
    virtual void Write_Bank(std::int64_t destination, bool start);
    virtual void Write_Banks_USER(bool start);
    virtual void Write_Banks_FACTORY(bool start);
    virtual void Write_Banks_ALL(bool start);
    virtual void Write_Bank_Phantom(std::int64_t destination, bool start);

    // Stages bank b of the program store into Transmit_Support::G5_Bank(b), a fresh object
    // unless b is this object's own bank.
    void CopyFromBank(std::int64_t bank);

    std::array<ULK_Program, Programs> PRG;
    std::int64_t bank_Index;
    std::int64_t send_To_Bank = 0;
    std::int64_t INCR = 0;
    // Set by the loaders: programs placed, and whether any was.
    std::int64_t NumberOfProg = 0;
    bool Bank_OK = false;

private:
    void stageBanks(std::int64_t first, std::int64_t last);
    // The first slot from this one on that holds a program; Programs when none does.
    std::int64_t nextToWrite(std::int64_t slot) const;
    int programsToWrite() const;

    // Programs of this bank written in the current run.
    int m_written = 0;
};
