#pragma once

#include "banks/ui/WritePanel.h"

// The phantom page of the write dialog: the twin of the bank page whose lists show the
// editor's phantom banks. Until the phantom collection exists it has no banks to list and
// stays disabled, and its write stores nothing.
class WritePhantomContainer final : public WritePanel
{
    Q_OBJECT
public:
    explicit WritePhantomContainer(QWidget *parent = nullptr);

    List_BoxClass *Combo_Prog() const { return programList(); }
    List_BoxClass *Combo_Bank() const { return bankList(); }

    // Stores the edit program into the selected phantom slot; false when nothing was stored,
    // which is always so while there is no phantom collection.
    bool action();
};
