#pragma once

#include "sequencer/ui/TemplateGridCont.h"

// The filter template list (Seq_Module::FLT_COL) of the filter template window.
class FltGridCont final : public TemplateGridCont
{
    Q_OBJECT
public:
    explicit FltGridCont(QWidget *parent = nullptr);

    void Set_Style() override;
    void FltTemp_Reset() { Temp_Reset(); }
    void FltTemp_Add(const platform::ByteBuffer &data) { Temp_Add(data); }
    void FltTemp_Delete() { Temp_Delete(); }
};
