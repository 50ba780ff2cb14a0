/*
 * Keeps a bank and program pair and announces each selection of it. Menu choices and wheel steps
 * all end in SelectItem, which stores the pair, queues a repaint and then raises Changed, so a
 * listener already reads the new pair. Painting draws into BUFF and copies that to the widget; the
 * name is looked up in the program store at each paint, not kept here.
 */
#include "generators/patchmaker/ui/GroupPrgClass.h"

#include "banks/NewLibrary_Module.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"

#include <QPainter>

#include <cstdio>

namespace {

std::string threeDigits(std::int64_t number)
{
    char text[16];
    // Pads with zeros, so 7 becomes "007"; a text longer than the buffer would be cut, not overrun
    // it.
    std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(number));
    return text;
}

// The name of a store slot as the field and its menu show it.
std::string shownName(std::int64_t bank, std::int64_t program, bool trimmed)
{
    // A missing or unusable slot gives an empty name, so its menu line still appears with the
    // number alone.
    if (!Declaration_Module::X_PROG.has(bank, program))
        return {};
    const ULK_Program &slot = Declaration_Module::X_PROG(bank, program);
    if (!slot.OK())
        return {};
    return trimmed ? NewLibrary_Module::Display_Name_Trimmed(slot.Name())
                   : NewLibrary_Module::Display_Name(slot.Name());
}

} // namespace

GroupPrgClass::GroupPrgClass(QWidget *parent)
    : DrawnControl(parent)
{
    // Paint_Me must keep covering every pixel, because with this attribute Qt does not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(240, 22);
}

void GroupPrgClass::SelectItem(std::int64_t bank, std::int64_t program)
{
    gBank = bank;
    gProg = program;
    reDraw(false);
    emit Changed();
}

void GroupPrgClass::Increment(std::int64_t step)
{
    // A step that leaves the bank lands on the neighbour's nearest end whatever its size: from
    // 199, +1 gives n = 100 and selects bank 2, program 0.
    const std::int64_t n = gProg + step;
    if (n < 0) {
        if (gBank > 0)
            SelectItem(gBank - 1, 99);
    } else if (n > 99) {
        if (gBank < 9)
            SelectItem(gBank + 1, 0);
    } else {
        SelectItem(gBank, n);
    }
}

std::string GroupPrgClass::get_BankProg() const
{
    return (gBank < 5 ? "U- " : "F- ") + threeDigits(gBank * 100 + gProg);
}

std::string GroupPrgClass::get_LayerName() const
{
    return gLayer == 0 ? "A" : "B";
}

void GroupPrgClass::PopUp_gMenu()
{
    static const char *banks[] = {"Bank U0 ", "Bank U1 ", "Bank U2 ", "Bank U3 ", "Bank U4 ",
                                  "Bank F5 ", "Bank F6 ", "Bank F7 ", "Bank F8 ", "Bank F9 "};
    platform::MenuItem &root = Declaration_Module::BaseMenu;
    // BaseMenu is shared, so it is emptied first; otherwise the ten banks would be added to
    // whatever it held.
    root = platform::MenuItem{};
    for (std::int64_t bank = 0; bank < 10; ++bank) {
        platform::MenuItem &sub = root.append(banks[bank]);
        for (std::int64_t program = 0; program < 100; ++program)
            sub.append(threeDigits(bank * 100 + program) + "  " + shownName(bank, program, true),
                       bank * 100 + program);
    }
    const platform::MenuItem *chosen = platform::popUpMenu(root);
    if (!chosen || chosen->tag < 0 || chosen->tag > 999)
        return;
    // The tag packs both numbers: 437 gives bank 4 and program 37.
    const std::int64_t bank = chosen->tag / 100;
    SelectItem(bank, chosen->tag - bank * 100);
}

void GroupPrgClass::Paint_Me()
{
    if (BUFF.size() != size())
        BUFF = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter g(&BUFF);
    g.fillRect(0, 0, width(), height(), Qt::black);
    g.setPen(QColor(0xAA, 0xAA, 0xAA));
    // Qt draws an outline one pixel beyond the given size, hence the - 1 to keep the frame inside.
    g.drawRect(0, 0, width() - 1, height() - 1);
    QFont font = g.font();
    font.setBold(false);
    font.setPixelSize(12);
    g.setFont(font);
    g.setPen(QColor(0xCC, 0xCC, 0xCC));
    g.drawText(6, 15, QString::fromStdString(get_BankProg()));
    g.setPen(Qt::white);
    g.drawText(60, 15, QString::fromStdString(shownName(gBank, gProg, false)));
}

void GroupPrgClass::reDraw(bool)
{
    update();
}

bool GroupPrgClass::Event_MouseWheel(int, int, int, int deltaY)
{
    if (deltaY < 0)
        Increment(-1);
    else if (deltaY > 0)
        Increment(1);
    return true;
}

bool GroupPrgClass::Event_MouseDown(int, int)
{
    PopUp_gMenu();
    return false;
}

void GroupPrgClass::Event_MouseEnter()
{
    emit MouseEnter();
}

void GroupPrgClass::Event_MouseExit()
{
    emit MouseExit();
}

void GroupPrgClass::Event_Paint(QPainter &g)
{
    Paint_Me();
    g.drawImage(0, 0, BUFF);
}
