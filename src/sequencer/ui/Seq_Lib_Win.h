#pragma once

#include "sequencer/ui/TemplateLibWin.h"

class SeqGridCont;

// "Step Sequencer Templates": the sequencer template library, with the import of the other
// synthesizer's pattern banks ("Galevor~6"). One instance, made on first use; closing hides it.
class Seq_Lib_Win final : public TemplateLibWin
{
    Q_OBJECT
public:
    // The window, made (and its library read) on first use; while that runs, the window being
    // made.
    static Seq_Lib_Win &instance();
    static Seq_Lib_Win *existing();

    SeqGridCont *SeqGrid() const;
    UlKBut *ButLoadG6() const { return m_loadG6; }

    void ButLoadG6_PopMenu(std::int64_t index);
    // Appends the 100 patterns of the bank; nothing when the data does not hold it.
    void addFromGalevor6(std::int64_t bank);

    // Entry of LOAD FROM... without an action of its own: it only refreshes the list.
    static constexpr std::int64_t ActiveSequencersEntry = 13;

protected:
    void addLoadEntries(UlKBut &button) override;

private:
    Seq_Lib_Win();

    UlKBut *m_loadG6 = nullptr;
};
