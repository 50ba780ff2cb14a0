#pragma once

#include "sequencer/ui/TemplateGridCont.h"

// The sequencer template list (Seq_Module::SEQ_COL) of the sequencer template window.
class SeqGridCont final : public TemplateGridCont
{
    Q_OBJECT
public:
    explicit SeqGridCont(QWidget *parent = nullptr);

    void Set_Style() override;
    void SeqTemp_Reset() { Temp_Reset(); }
    void SeqTemp_Add(const platform::ByteBuffer &data) { Temp_Add(data); }
    void SeqTemp_Delete() { Temp_Delete(); }
};
