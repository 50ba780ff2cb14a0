#pragma once

#include "platform/core/ByteBuffer.h"

#include <cstdint>
#include <string>

// One program (one sound) of the synthesizer: the 1024 data bytes its program dumps carry.
// Byte n holds parameter n; parameters 3 and 4 are 16 bits wide with their high bytes at 38
// and 39; byte 115 is the category, 116..135 the blank-padded name, 137..904 the sequencer.
//
// The record is valid only while it holds exactly 1024 bytes; a new record is empty. Byte
// access beyond the end of the data throws platform::OutOfBoundsError and changes nothing.
// Copies never share a buffer: CopyFrom, SetData and GetData always copy the bytes.
class ULK_Program
{
public:
    static constexpr std::size_t Size = 1024;
    static constexpr std::size_t NameOffset = 116;
    static constexpr std::size_t NameLength = 20;
    static constexpr std::size_t CategoryOffset = 115;
    static constexpr std::int64_t HighestCategory = 25;
    // The arpeggiator's and sequencer's on/off bytes.
    static constexpr std::int64_t ArpeggiatorOnByte = 102;
    static constexpr std::int64_t SequencerPlayByte = 105;
    static constexpr std::int64_t SequencerRecordByte = 106;

    ULK_Program();

    // Name and category.
    std::string Name() const;
    void SetNameA(const std::string &name);
    std::string trimName() const;
    std::string NameCL();
    std::string Name_G6() const;
    std::int64_t Cat();
    void SetCat(std::int64_t category);
    std::string Category();

    // The whole buffer.
    bool OK() const;
    platform::ByteBuffer GetData() const;
    void SetData(const platform::ByteBuffer &data);
    void CopyFrom(const ULK_Program &other);
    // Loads the initial program shipped in the resources ("Basic Program_Q6.q6_p"). The file
    // is read once per run; a file that cannot be read, or that does not hold 1024 bytes,
    // throws platform::FileError (its text says what the user can do) and leaves the record as
    // it was.
    void INITIALIZE();
    // INITIALIZE, or where the shipped file cannot be read the editor's own basic program, so
    // the record is a whole program in any case. Returns what the user should be told about
    // the file (empty when it was read).
    std::string initializeOrBasic();

    // Parameters.
    std::int64_t get_PARM(std::int64_t index) const;
    void set_PARM(std::int64_t index, std::int64_t value);

    // Derived values for lists and for the clock-driven step runner.
    bool Arp_ON() const;
    void TurnOn_Arp();
    void TurnOn_Seq();
    bool is_Unison() const;
    std::string is_BPM() const;
    std::string Arp_Tempo() const;
    std::string Arp_ClockDiv() const;
    std::string Arp_Mode() const;
    // MIDI clock ticks (24 per quarter note) per sequencer step; the argument is not used.
    std::int64_t getClockDivider(std::int64_t unused) const;
    // The same, and restarts sequencer play when the clock divide changed while the runner
    // runs, so the running sequence picks up the new step length at once.
    std::int64_t getClockDivider_px(std::int64_t unused);

    // ---- Voice, layer and sequencer transfer (ULK_Program_Transfer.cpp) ----
    // Bytes are chosen by the copy group of the parameter table's entry of the same index
    // (Q_6_Control_Module::ParV(i).Group), so the table must be built. They are copied as
    // they stand; nothing is shown or sent. A source or record shorter than 1024 bytes throws
    // platform::OutOfBoundsError at the first byte it lacks.
    //
    // Takes every byte of copy group `group` (1..19) from source.
    void Fun_SetGroup(std::int64_t group, const ULK_Program &source);
    // Takes the whole voice from source: every byte except the name.
    void Fun_SetLayer(const ULK_Program &source);
    // Takes every byte from source except sequencer play and record.
    void Get_Layer_From(const ULK_Program &source);
    // Resets the sequencer's bytes 846 and 847 to those of the initial program.
    void Initialize_Seq();
    void Initialize_Seq_OK();
    // Reads the initial program and changes nothing.
    void Initialize_Voice();
    // ---- end of transfer block ----

    // ---- Showing the program and applying changes (ULK_Program_Display.cpp) ----
    // Used on the edit program. Neither sends anything; the panel is reached only through
    // programDisplayHooks() (model/ProgramDisplayHooks.h).
    //
    // Fills every control value of the parameter table from the record, then the program
    // display, the visible editor sections, the top frame's sections, the envelope graphs of
    // visible sections and the open sequencer window. Sending is held off meanwhile, also
    // when something on the way throws.
    void Display_Sound();
    // Stores one parameter (0..1023; 3 and 4 as 16-bit values) in the record, gives its
    // control the value and has the section showing it (and an envelope graph for 40..47)
    // repaint it. ModuleNew::CurParNo takes the parameter's section number.
    void SetParamChange(std::int64_t parameter, std::int64_t value);
    // ---- end of showing block ----

    // ---- Section copy and paste (ULK_Program_Sections.cpp) ----
    // Keeps a copy of the whole record for panel section 0..20 (Q6_Select_Module::Copy_Group);
    // another number throws platform::OutOfBoundsError.
    void Copy_Fun_Group(std::int64_t section);
    // Applies the parameters 0..128 of one section from source to the edit program through
    // their panel controls: clamped, stored, shown and sent as NRPN (unless the send guard
    // holds), whatever record it is called on. No source, or one of the wrong length, does
    // nothing; the flags are unused.
    void Paste_Fun_Group(const ULK_Program *source, std::int64_t section, bool, bool);
    // Whether Paste_Fun_Group of this source and section would change a value on the panel.
    static bool Fun_Group_Changes(const ULK_Program *source, std::int64_t section);
    // Copy the whole record into the sequencer, arpeggiator or filter clipboard.
    void Copy_Sequencer_Data() const;
    void Copy_Arp_Data() const;
    void Copy_Flt_Data() const;
    // Takes sequencer play and record (105, 106) and bytes 137..1023 from source; seqOn turns
    // the arpeggiator off; send sends the record as an edit-buffer dump (show: the edit
    // program takes it and shows it); else show shows the record.
    void Paste_Sequencer(const ULK_Program &source, bool seqOn, bool show, bool send);
    // Not available: tell the user "Not ready" and change nothing.
    void Paste_Arp(bool, bool);
    void Paste_Group(std::int64_t group, bool, bool);
    // Stores the bytes below 512 of one copy group in that group's list (Q6_FunctionsModule).
    void Copy_Group(std::int64_t group) const;
    // ---- end of section copy block ----

    // Checked access to one byte, for the record's own operations and its helpers.
    std::uint8_t byteAt(std::int64_t offset) const;
    // Stores the low eight bits of value.
    void setByteAt(std::int64_t offset, std::int64_t value);

    // The cached initial program is read again on the next INITIALIZE (tests point the
    // resources folder elsewhere).
    static void forgetInitialProgram();

    // ---- Program dumps and edit-buffer sending (ULK_Program_Dump.cpp) ----
    // The program dump of the record for a bank slot: 1178 bytes, or 7 for an invalid record.
    platform::ByteBuffer Format_Program_ROM(std::int64_t bank, std::int64_t program) const;
    // Takes the bytes out of a 1176-byte edit-buffer or 1178-byte program dump; any other
    // length leaves the record as it was.
    void setSysexDat(const platform::ByteBuffer &dump);
    // Sends source to the edit buffer; with show the edit program takes a copy and shows it.
    void Send_Edit_Program(const ULK_Program &source, bool show);
    // Sends the record to the edit buffer and shows it; a label records an undo step.
    void Send_Edit(const std::string &label);
    // Undo and redo: the buffer becomes the record's data, is shown and sent.
    void Send_UNDO(platform::ByteBuffer buffer);
    // ---- end of program dumps ----

    platform::ByteBuffer Data;
    // Carried for callers that want to mark an edited record; nothing depends on it.
    bool Dirty = false;
    // The clock divide that getClockDivider_px saw last.
    std::int64_t mClockDev_A = 0;
};
