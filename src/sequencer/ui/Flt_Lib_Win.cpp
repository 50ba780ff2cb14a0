/*
 * Keeps one filter template window behind a QPointer that the constructor fills itself, which is
 * why instance() can drop the result of new. Once the window is destroyed the pointer reads null:
 * existing() returns nullptr and instance() builds another.
 */
#include "sequencer/ui/Flt_Lib_Win.h"

#include "sequencer/ui/FltGridCont.h"

#include <QPointer>

namespace {

QPointer<Flt_Lib_Win> &theWindow()
{
    static QPointer<Flt_Lib_Win> window;
    return window;
}

} // namespace

Flt_Lib_Win &Flt_Lib_Win::instance()
{
    if (!theWindow()) {
        new Flt_Lib_Win();
        theWindow()->show();
    }
    return *theWindow();
}

Flt_Lib_Win *Flt_Lib_Win::existing()
{
    return theWindow();
}

Flt_Lib_Win::Flt_Lib_Win()
    : TemplateLibWin(
          Templates_Module::Kind::Filter,
          {"Filter Templates", 414, 86, 6, 246, 166, 339, 329, "Add current Filter Settings"},
          new FltGridCont, Qt::Window)
{
    setObjectName(QStringLiteral("Flt_Lib_Win"));
    theWindow() = this;
    Event_Open();
}

FltGridCont *Flt_Lib_Win::FltGrid() const
{
    return static_cast<FltGridCont *>(grid());
}
