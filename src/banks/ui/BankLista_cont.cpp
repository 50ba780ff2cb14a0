/*
 * Builds ten program lists, one for each bank, and arranges them in one or two rows with captions
 * painted by the holder itself. A list's signals lead to program selection, the row menu or the
 * category menu, each carrying bank and program. Resizes and mode changes both go through
 * setGridMode to PositionAllGrids, which sets the geometry, repaints the captions and emits
 * arranged().
 */
#include "banks/ui/BankLista_cont.h"

#include "banks/LibraryHooks.h"
#include "banks/ui/List_Box_Class.h"
#include "banks/ui/drag_Class_Prg.h"
#include "controls/rev_Module.h"
#include "files/File_Manager.h"
#include "files/ui/FileDrop.h"
#include "midi/Q6_Select_Module.h"
#include "model/Declaration_Module.h"
#include "platform/gui/Additions_Module_Windows.h"

#include <QPainter>

BankLista_cont::BankLista_cont(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BankHolder"));
    resize(2600, 485);
    for (std::size_t bank = 0; bank < m_lists.size(); ++bank) {
        auto *list = new List_Box_Class(this);
        list->setObjectName(QStringLiteral("PgGrid%1").arg(bank));
        const auto number = static_cast<std::int64_t>(bank);
        list->Populate_Bank(number);
        // Each list shows one fixed bank, so the row is ignored here; the number is captured by
        // value because the lambda outlives this loop pass.
        list->get_BankNo = [number](std::int64_t) { return number; };
        list->get_ProgNo = [](std::int64_t row) { return row; };
        connect(list, &List_Box_Class::ACTION, this, [](std::int64_t b, std::int64_t p) {
            Q6_Select_Module::SelectBankProgram(b, p, true);
        });
        connect(
            list, &List_Box_Class::Pop_Menu, this, [](std::int64_t b, std::int64_t p, int, int) {
                // An absent slot or one that is not OK() opens no menu.
                if (Declaration_Module::X_PROG.has(b, p) && Declaration_Module::X_PROG(b, p).OK())
                    libraryHooks().programRowMenu(Declaration_Module::X_PROG(b, p).trimName(), b,
                                                  p);
            });
        connect(list, &List_Box_Class::Pop_Cat, this, [](std::int64_t b, std::int64_t p, int, int) {
            Declaration_Module::PopCatMenu("BN", b, p);
        });
        drag_Class_Prg::wireBrowserList(*list, number);
        // An all-banks file dropped on a list opens in the preset loader, as on the pane.
        FileDrop::install(list->viewport(), std::string(File_Manager::DropAllData));
        m_lists[bank] = list;
    }
    FileDrop::install(this, std::string(File_Manager::DropAllData));
    // The first arrangement measures from this top, as the lists stand before any layout.
    m_lists[0]->move(0, 42);
    PositionAllGrids();
}

List_Box_Class *BankLista_cont::PgGrid(std::int64_t bank) const
{
    if (bank < 0 || bank >= static_cast<std::int64_t>(m_lists.size()))
        return nullptr;
    return m_lists[static_cast<std::size_t>(bank)];
}

void BankLista_cont::markSelection(std::int64_t bank, std::int64_t program)
{
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        List_Box_Class *list = m_lists[i];
        // Row -1 clears a list. A bank outside 0..9 matches no list, so all ten end up cleared.
        const std::int64_t row = static_cast<std::int64_t>(i) == bank ? program : -1;
        // Lists already on the right row are left alone.
        if (list->selectedRow() != row)
            list->setListindex(row);
    }
}

void BankLista_cont::setGridMode(std::int64_t mode)
{
    if (mode < 0)
        return;
    Additions_Module::ED_Bank_Mode = mode;
    PositionAllGrids();
}

// With the holder 485 high and list 0 at 20, one row gives 485 - 20 - 4 = 461. Two rows give 461 /
// 2.0 - 20 = 210.5, cut to 210.
int BankLista_cont::getGridH() const
{
    int h = height() - m_lists[0]->y() - 4;
    if (Additions_Module::ED_Bank_Mode == 1)
        h = static_cast<int>(h / 2.0) - 20;
    return std::max(h, 20);
}

void BankLista_cont::PositionAllGrids()
{
    // Read once before any list moves, because getGridH measures from list 0's present top.
    const int h = getGridH();
    const std::int64_t mode = Additions_Module::ED_Bank_Mode;
    if (mode > 1)
        return;
    for (std::size_t bank = 0; bank < m_lists.size(); ++bank) {
        const int i = static_cast<int>(bank);
        // In two rows the factory banks stand under the user banks, a caption's room lower.
        const bool second = mode == 1 && i >= 5;
        // In two rows with h = 210, bank 7 stands at x = 240 * 2 = 480 and y = 250. The upper row
        // ends at 20 + 210 = 230, which leaves 20 pixels for the lower captions.
        m_lists[bank]->setGeometry(Pitch * (second ? i - 5 : i), second ? h + 40 : ListTop,
                                   ListWidth, h);
    }
    // The captions belong to the holder, so it has to be repainted when the lists move.
    update();
    emit arranged();
}

// One row gives 2160 + 230 = 2390, two rows 960 + 230 = 1190.
int BankLista_cont::contentRight() const
{
    int right = 0;
    for (const List_Box_Class *list : m_lists)
        right = std::max(right, list->geometry().right() + 1);
    return right;
}

void BankLista_cont::resizeEvent(QResizeEvent *)
{
    setGridMode(Additions_Module::ED_Bank_Mode);
}

QString BankLista_cont::caption(std::int64_t bank)
{
    return bank < 5 ? QStringLiteral("USER %1").arg(bank) : QStringLiteral("FACTORY %1").arg(bank);
}

QPoint BankLista_cont::captionOrigin(std::int64_t bank) const
{
    // A bank without a list yields an empty rectangle and so the point (4, -2).
    const QRect list = PgGrid(bank) ? PgGrid(bank)->geometry() : QRect();
    return {list.left() + 4, list.top() - 2};
}

void BankLista_cont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor::fromRgb(0x202124));
    g.setFont(rev_Module::pixelFont("Arial", 12, true));
    g.setPen(CaptionColour);
    // The captions follow their lists wherever the arrangement put them.
    for (std::size_t bank = 0; bank < m_lists.size(); ++bank) {
        const auto index = static_cast<std::int64_t>(bank);
        g.drawText(captionOrigin(index), caption(index));
    }
}
