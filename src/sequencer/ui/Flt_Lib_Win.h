#pragma once

#include "sequencer/ui/TemplateLibWin.h"

class FltGridCont;

// "Filter Templates": the filter template library; a template's filter section goes into the
// edit program. One instance, made on first use; closing hides it.
class Flt_Lib_Win final : public TemplateLibWin
{
    Q_OBJECT
public:
    static Flt_Lib_Win &instance();
    static Flt_Lib_Win *existing();

    FltGridCont *FltGrid() const;

private:
    Flt_Lib_Win();
};
