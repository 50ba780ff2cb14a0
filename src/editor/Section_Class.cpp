/*
 * Turns mouse, wheel and menu input on a panel section into actions on entries of the shared
 * parameter table, and brings values set elsewhere back onto those entries. A press finds the
 * control through CntNo and stores it in CurControl, which the drag and release then work on.
 * Value changes mark rectangles for a later paint instead of drawing at once. The menu works on
 * the whole section, through the edit program and the undo history.
 */
#include "editor/Section_Class.h"

#include "editor/Graph_Module.h"
#include "editor/Group_Voice_Module.h"
#include "editor/PanelCaptionPainter.h"
#include "editor/PanelControlMouse.h"
#include "editor/PanelControlPainter.h"
#include "editor/PanelGeometry.h"
#include "editor/PanelSections.h"
#include "midi/Program_Module.h"
#include "midi/Q6_Select_Module.h"
#include "model/ControlType.h"
#include "model/Declaration_Module.h"
#include "model/Q6_Scale_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/core/PopUpMenu.h"
#include "platform/gui/Pictures.h"

#include <QKeyEvent>
#include <QPainter>

#include <functional>

namespace {

using ControlType::pushSwitch;

enum MenuTag : std::int64_t { copyTag = 1, pasteTag = 2, resetTag = 4 };

// Gives null both when there is no edit program and when it is not OK(), so callers need one test.
// PopParMenu reads EVL_EDIT directly instead, because there only copying asks for OK().
const ULK_Program *editProgram()
{
    const auto &edit = Declaration_Module::EVL_EDIT;
    return edit && edit->OK() ? edit.get() : nullptr;
}

} // namespace

Section_Class::Section_Class(std::int64_t groupType, QWidget *parent)
    : DrawnControl(parent)
    , GroupType(groupType)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    // InitializeMe reads GroupType, which the initializer list has already set. Registration comes
    // last, when the index list is filled.
    InitializeMe();
    PanelSections::registerSection(*this);
}

Section_Class::~Section_Class()
{
    PanelSections::unregisterSection(*this);
}

// Const, yet it gives a changeable control, since the entry belongs to the parameter table and not
// to the section. Code that must cope with a missing entry uses findEntry and tests for null.
UlKVirCont &Section_Class::control(std::int64_t index) const
{
    return Q_6_Control_Module::ParV(index);
}

// ---- Mouse --------------------------------------------------------------------------------

bool Section_Class::Event_MouseDown(int x, int y)
{
    if (GroupType > lastKnownType)
        return false;
    // The menu has finished by the time PopParMenu returns, so the press is not claimed and no
    // drag follows from it.
    if (isContextualClick()) {
        PopParMenu(0, 0);
        return false;
    }
    const std::int64_t hit = FindControl(x, y);
    if (hit < 0)
        return false;
    // Set only on a hit; a press beside the controls leaves the previous index in place.
    CurControl = hit;
    UlKVirCont &c = control(hit);
    const QPoint at = PanelGeometry::toControl(c, x, y);
    const bool claimed = PanelControlMouse::MouseDown(c, at.x(), at.y());
    // A push button shows its pressed look at once.
    if (claimed && c.CntType == pushSwitch)
        reDraw_Rect(CurControl);
    return claimed;
}

// Works on CurControl and not on the control under the pointer, so a gesture stays with the
// control it began on even when the pointer leaves it.
void Section_Class::Event_MouseDrag(int x, int y)
{
    UlKVirCont *c = Q_6_Control_Module::findEntry(CurControl);
    if (!c)
        return;
    const QPoint at = PanelGeometry::toControl(*c, x, y);
    PanelControlMouse::MouseDrag(*c, at.x(), at.y());
}

void Section_Class::Event_MouseUp(int x, int y)
{
    UlKVirCont *c = Q_6_Control_Module::findEntry(CurControl);
    if (!c)
        return;
    const QPoint at = PanelGeometry::toControl(*c, x, y);
    PanelControlMouse::MouseUp(*c, at.x(), at.y());
    // DownOn is cleared after MouseUp has run, and the repaint then shows the button released.
    if (c->CntType == pushSwitch) {
        c->DownOn = false;
        reDraw_Rect(CurControl);
    }
}

bool Section_Class::Event_MouseWheel(int, int, int, int deltaY)
{
    if (GroupType > lastKnownType)
        return false;
    // The wheel goes to the control under the last hover position.
    const std::int64_t hit = FindControl(msX, msY);
    if (hit < 0)
        return false;
    return PanelControlMouse::MouseWheel(control(hit), deltaY);
}

void Section_Class::Event_MouseMove(int x, int y)
{
    // Mouse tracking is on, so moves arrive without a button held. This keeps the position fresh
    // for Event_MouseWheel, which ignores its own coordinates.
    msX = x;
    msY = y;
}

bool Section_Class::Event_KeyDown(int)
{
    return false;
}

// Where controls overlap, the one listed earlier in CntNo wins.
std::int64_t Section_Class::FindControl(int x, int y) const
{
    for (const std::int64_t index : CntNo) {
        const UlKVirCont *c = Q_6_Control_Module::findEntry(index);
        if (c && PanelGeometry::contains(*c, x, y))
            return index;
    }
    return -1;
}

void Section_Class::keyPressEvent(QKeyEvent *event)
{
    // Event_KeyDown returns false, which leaves the event unaccepted, and Qt then offers the key
    // to the parent widget.
    event->setAccepted(Event_KeyDown(event->key()));
}

// ---- Values -------------------------------------------------------------------------------

void Section_Class::Par_SetValue(std::int64_t index, std::int64_t value, bool send)
{
    if (GroupType > lastKnownType)
        return;
    control(index).setValue(value, send);
    reDraw_Rect(index);
    // The effect type and sync decide the captions and visibility of the effect knobs.
    auto followers = [this](std::int64_t first, std::int64_t rate, std::int64_t second) {
        for (const std::int64_t follower : {first, rate})
            if (const UlKVirCont *c = Q_6_Control_Module::findEntry(follower); c && c->Visible)
                reDraw_Rect(follower);
        reDraw_Rect(second);
    };
    // Index 49 or 59 marks 55 and 61 if they are visible, and 57 in either case; 50 or 60 does the
    // same with 56, 62 and 58.
    if (index == 49 || index == 59)
        followers(55, 61, 57);
    else if (index == 50 || index == 60)
        followers(56, 62, 58);
}

// How values are refreshed depends on the type. The general path at the end loads each listed
// control from the edit program, and the special cases return before it. Sending is off
// throughout, so a refresh does not go back out.
void Section_Class::ParamS_SetValueA()
{
    const ULK_Program *edit = editProgram();
    switch (GroupType) {
    case 1:
        ParamS_Other(2000);
        return;
    case 7: {
        for (const std::int64_t id : {2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037, 2040, 2041})
            ParamS_Other_noReDraw(id);
        // One strip is marked instead of ten rectangles: it runs from the left edge of 2030 to the
        // right edge of the canvas and is as high as that button.
        const UlKVirCont &first = control(2030);
        update(QRect(static_cast<int>(first.Left), static_cast<int>(first.Top),
                     static_cast<int>(static_cast<double>(width()) - first.Left),
                     static_cast<int>(first.Height)));
        return;
    }
    case 10:
        for (const std::int64_t index : {103, 98}) {
            if (edit)
                control(index).setValue(edit->get_PARM(index), false);
            reDraw_Rect(index);
        }
        return;
    // The effect values are not loaded here. The repaint does it, as draw_14_FXA and draw_15_FXB
    // take them from the edit program through effectRefresh.
    case 14:
    case 15:
        reDraw(false);
        return;
    default:
        break;
    }
    if (GroupType > lastKnownType)
        return;
    // Without a usable edit program the controls keep their values and are just repainted.
    if (edit)
        for (const std::int64_t index : CntNo)
            control(index).setValue(edit->get_PARM(index), false);
    reDraw(false);
}

void Section_Class::ParamS_Other(std::int64_t id)
{
    ParamS_Other_noReDraw(id);
    reDraw_Rect(id);
}

// Applies the value the control already holds in xValue. A caller with a new value must therefore
// store it in xValue first, as setBankGroup does.
void Section_Class::ParamS_Other_noReDraw(std::int64_t id)
{
    UlKVirCont &c = control(id);
    c.setValue(c.xValue, false);
}

// Splits the program into tens and units: 47 gives group 4 on control 2023 and units 7, which
// lights button 2037 and turns off any other lit button from 2030 to 2039. Buttons already in the
// right state are skipped, which saves their repaint.
void Section_Class::setBankGroup(std::int64_t bank, std::int64_t program)
{
    control(2022).xValue = bank;
    ParamS_Other(2022);
    const auto group = static_cast<std::int64_t>(static_cast<double>(program) / 10);
    control(2023).xValue = group;
    ParamS_Other(2023);
    const std::int64_t units = program - 10 * group;
    for (std::int64_t digit = 0; digit <= 9; ++digit) {
        const std::int64_t id = 2030 + digit;
        UlKVirCont &button = control(id);
        if (digit == units && button.xValue == 0) {
            button.xValue = 1;
            ParamS_Other(id);
        } else if (digit != units && button.xValue != 0) {
            button.xValue = 0;
            ParamS_Other(id);
        }
    }
}

std::int64_t Section_Class::get_Par_Width(std::int64_t index) const
{
    return control(index).Width;
}

std::string Section_Class::book_LT() const
{
    std::string text;
    for (const std::int64_t index : CntNo) {
        const UlKVirCont &c = control(index);
        text += "ParV(" + std::to_string(index) + ").setLT(" +
                QString::number(static_cast<double>(c.Left), 'g', 7).toStdString() + ", " +
                std::to_string(c.Top) + ")//" + c.Label + "\n";
    }
    PanelSections::hooks().layoutDump(text);
    return text;
}

void Section_Class::punch_indi(std::int64_t, std::int64_t, std::int64_t) {}

// ---- Menu ---------------------------------------------------------------------------------

void Section_Class::PopParMenu(int, int)
{
    if (GroupType == 7)
        return;
    // BaseMenu is shared and outlives the call, so it is emptied first; otherwise entries would
    // pile up from one opening to the next.
    auto &menu = Declaration_Module::BaseMenu;
    menu = platform::MenuItem{};
    const std::string name = Q6_Scale_Module::SectionName(GroupType);
    if (name.size() < 2)
        return;
    menu.append("Copy " + name, copyTag);
    menu.append("Paste " + name, pasteTag);
    menu.appendSeparator();
    menu.append("Reset " + name, resetTag);
    const platform::MenuItem *chosen = platform::popUpMenu(menu);
    // Null means that the menu was closed without a choice.
    if (!chosen)
        return;
    // Copy, paste and reset are the edit program's own section operations; copy and paste also
    // need a copy slot for this section.
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    if (!edit)
        return;
    const bool hasSlot = GroupType >= 0 &&
                         GroupType < static_cast<std::int64_t>(Q6_Select_Module::Copy_Group.size());
    // For a type outside the slot range this number is meaningless, so hasSlot must be tested
    // before it is used.
    const auto slot = static_cast<std::size_t>(GroupType);
    // A paste or reset is one undo step, named as the menu named it.
    const auto pasteWithUndo = [&](const ULK_Program *source, const std::string &label) {
        // A source that would change nothing ends here, so no empty step enters the undo history.
        // Otherwise the step is added before the paste alters the program.
        if (!ULK_Program::Fun_Group_Changes(source, GroupType))
            return;
        UndoClass &undo = newUpdateModule::undoHistory();
        undo.Add_Data(label);
        // The next gesture on a knob is a step of its own, even on the knob moved before.
        undo.previous_ParNo = -1;
        edit->Paste_Fun_Group(source, GroupType, true, true);
    };
    switch (chosen->tag) {
    case copyTag:
        if (hasSlot && edit->OK())
            edit->Copy_Fun_Group(GroupType);
        break;
    case pasteTag:
        if (hasSlot && Q6_Select_Module::Copy_OK_GRP[slot])
            pasteWithUndo(Q6_Select_Module::Copy_Group[slot].get(), chosen->text);
        break;
    // Reset is a paste from X_PROG at the current bank and program. It needs no copy slot, and
    // does nothing when X_PROG has no such entry.
    case resetTag: {
        const std::int64_t bank = Program_Module::Cur_SBn;
        const std::int64_t program = Program_Module::Cur_SPr;
        if (Declaration_Module::X_PROG.has(bank, program))
            pasteWithUndo(&Declaration_Module::X_PROG(bank, program), chosen->text);
        break;
    }
    default:
        break;
    }
}
