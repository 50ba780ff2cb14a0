#pragma once

#include "banks/ui/PhantomTableList.h"
#include "banks/ui/WritePanel.h"

class ULK_Program;

// The phantom page of the write dialog: the twin of the bank page whose lists show the
// editor's phantom banks. The dialog binds the page's lists to the collection whenever it
// comes to the front; the page unbinds them when the dialog closes or goes away.
class WritePhantomContainer final : public WritePanel
{
    Q_OBJECT
public:
    explicit WritePhantomContainer(QWidget *parent = nullptr);
    ~WritePhantomContainer() override;

    List_BoxClass *Combo_Prog() const { return programList(); }
    List_BoxClass *Combo_Bank() const { return bankList(); }

    // Binds the lists to the collection and shows its selected bank and program.
    void bind();
    // Unbinds the lists when they are bound; the phantom window then shows, and the collection
    // holds on display, the bank that window lists again.
    void release();
    // Stores the program (the dialog's: the edit program, or the one the dialog was filled
    // from), named and categorised as typed here, into the selected phantom slot; false when
    // nothing was stored (no destination selected).
    bool action(const ULK_Program &program);

private:
    PhantomTableList m_banks;
    PhantomTableList m_programs;
};
