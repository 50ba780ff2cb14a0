/*
 * Puts one UlKVirCont on a widget of its own: mouse events are shifted into the control's
 * coordinates, handled by PanelControlMouse, and followed by a re-read of the parameter from
 * Q_6_Control_Module. After mouse input the parameter table, not the widget, therefore decides the
 * value shown. InitializeMe has to come before value and mouse calls, which otherwise throw;
 * painting an empty knob just draws nothing.
 */
#include "generators/patchmaker/ui/Single_Class.h"

#include "editor/PanelControlMouse.h"
#include "editor/PanelControlPainter.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "platform/core/Errors.h"

#include <QPainter>

Single_Class::Single_Class(QWidget *parent)
    : DrawnControl(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

Single_Class::~Single_Class() = default;

UlKVirCont &Single_Class::control() const
{
    if (!XarV)
        throw platform::NilObjectError("The knob has no control yet.");
    return *XarV;
}

void Single_Class::InitializeMe(std::int64_t index, std::int64_t section, const std::string &label,
                                std::int64_t left, std::int64_t top, std::int64_t width,
                                std::int64_t height, std::int64_t min, std::int64_t max,
                                std::int64_t cntType, std::int64_t paramType, std::int64_t nrpn)
{
    // Built apart and moved in last, so a throw during set-up leaves the earlier control in place.
    auto fresh = std::make_unique<UlKVirCont>();
    fresh->InitializeMe(index, section, label, left, top, width, height, min, max, cntType,
                        paramType, nrpn);
    // Drawn at its own size, its design place being its offset inside the canvas.
    fresh->ScaleMe(1.0F);
    XarV = std::move(fresh);
}

void Single_Class::Par_SetValueNS(std::int64_t, std::int64_t value)
{
    control().setValueNS(value);
    reDraw(false);
}

void Single_Class::Par_SetValueWS(std::int64_t, std::int64_t value)
{
    control().setValueWS(value);
    reDraw(false);
}

void Single_Class::reDraw(bool)
{
    update();
}

void Single_Class::resync()
{
    Par_SetValueNS(0, Q_6_Control_Module::ParV(control().xIndex).xValue);
}

bool Single_Class::Event_MouseDown(int x, int y)
{
    UlKVirCont &inner = control();
    // The canvas position becomes one inside the control: x 30 with Left 10 gives 20, any fraction
    // cut off.
    const auto localX = static_cast<std::int64_t>(static_cast<double>(x) - inner.Left);
    const bool taken = PanelControlMouse::MouseDown(inner, localX, y - inner.Top);
    resync();
    // Emitted even for a press the control did not take, and after the re-sync, so listeners find
    // the table's value in the knob.
    emit Changed();
    return taken;
}

void Single_Class::Event_MouseDrag(int x, int y)
{
    UlKVirCont &inner = control();
    PanelControlMouse::MouseDrag(inner, static_cast<std::int64_t>(x - inner.Left), y - inner.Top);
    resync();
    emit Changed();
}

void Single_Class::Event_MouseUp(int x, int y)
{
    UlKVirCont &inner = control();
    PanelControlMouse::MouseUp(inner, static_cast<std::int64_t>(x - inner.Left), y - inner.Top);
    resync();
    emit Changed();
}

bool Single_Class::Event_MouseWheel(int, int, int, int deltaY)
{
    const bool handled = PanelControlMouse::MouseWheel(control(), deltaY);
    resync();
    // A wheel turn nobody handled raises no Changed, though the value was still re-read.
    if (handled)
        emit Changed();
    return handled;
}

void Single_Class::Event_Paint(QPainter &g)
{
    if (XarV)
        PanelControlPainter::GetImage(g, *XarV);
}
