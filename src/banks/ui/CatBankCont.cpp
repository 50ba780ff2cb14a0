/*
 * Lists stored programs by category or by bank in a single list, driven by two groups of buttons.
 * A button's Changed signal fills the list, restores the highlight and then scrolls to it. At most
 * one of m_shownCategory and m_shownBank is non-negative, which tells refresh() what to list
 * again. The marked slot is kept as bank and program, not as a row, because each listing gives it
 * another row or none.
 */
#include "banks/ui/CatBankCont.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/ui/List_Box_Class.h"
#include "controls/UlKBut.h"
#include "controls/rev_Module.h"
#include "midi/Q6_Select_Module.h"

#include <QLabel>
#include <QPainter>

namespace {

// Falls back on the default names while there is no library. With a library the category indexes
// Cat_Label unchecked, so it must lie within that table; the caller here passes 0 to 25.
QString categoryName(std::int64_t category)
{
    if (!NewLibrary_Module::PLIB)
        return QString::fromStdString(NewLibrary_Module::Default_Category(category));
    return QString::fromStdString(NewLibrary_Module::Display_Name(
        NewLibrary_Module::PLIB->Cat_Label[static_cast<std::size_t>(category)]));
}

} // namespace

CatBankCont::CatBankCont(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CatBank"));
    resize(961, 473);
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        auto *button = new UlKBut(this);
        const int column = static_cast<int>(i % 3);
        const int row = static_cast<int>(i / 3);
        // Three buttons to a row, 27 pixels apart. Category 25 falls in column 1 of row 8, at x
        // 378 and y 337, one pixel below the regular step of 336.
        button->setBounds(290 + 88 * column, row < 8 ? 120 + 27 * row : 337, 86, 18);
        // The caption stays empty until showEvent() fills it in.
        button->SetMe(QString(), 9999, 202);
        const auto category = static_cast<std::int64_t>(i);
        connect(button, &UlKBut::Changed, this, [this, category] {
            ButC_Changed(category);
            showMarked();
        });
        m_categories[i] = button;
    }
    for (std::size_t b = 0; b < m_banks.size(); ++b) {
        auto *button = new UlKBut(this);
        const auto bank = static_cast<std::int64_t>(b);
        // Two rows of five: bank 7 is column 2 of the lower row, at x 396 and y 64.
        button->setBounds(290 + 53 * static_cast<int>(b % 5), b < 5 ? 22 : 64, 51, 18);
        button->SetMe(QString::fromStdString(NewLibrary_Module::Bank_Name_Buttons(bank)), 9999,
                      202);
        connect(button, &UlKBut::Changed, this, [this, bank] {
            ButB_Changed(bank);
            showMarked();
        });
        m_banks[b] = button;
    }
    m_stat = new QLabel(QStringLiteral("-"), this);
    m_stat->setObjectName(QStringLiteral("Stat"));
    m_stat->setGeometry(25, 3, 245, 16);
    m_stat->setFont(rev_Module::pixelFont("Arial", 12));
    m_stat->setStyleSheet(QStringLiteral("color: #E1E1E1; background: transparent;"));
    m_list = new List_Box_Class(this);
    m_list->setObjectName(QStringLiteral("PrCat"));
    m_list->setGeometry(12, 28, 238, 409);
    connect(m_list, &List_Box_Class::ACTION, this, [](std::int64_t bank, std::int64_t program) {
        Q6_Select_Module::SelectBankProgram(bank, program, true);
    });
    // The list only selects: neither a row's menu nor its category menu opens here.
}

// Null for a category outside 0 to 25, so callers must test the result.
UlKBut *CatBankCont::ButC(std::int64_t category) const
{
    return category >= 0 && category < 26 ? m_categories[static_cast<std::size_t>(category)]
                                          : nullptr;
}

UlKBut *CatBankCont::ButB(std::int64_t bank) const
{
    return bank >= 0 && bank < 10 ? m_banks[static_cast<std::size_t>(bank)] : nullptr;
}

// Takes 0 to 25 only, as the caption is read from the button array without a check. It does not
// scroll; the button's own handler does that afterwards.
void CatBankCont::ButC_Changed(std::int64_t category)
{
    m_shownCategory = category;
    m_shownBank = -1;
    m_list->Populate_Cat(category);
    // Looked up after the list is filled, since rowOf() must search the new rows.
    m_list->setListindex(m_list->rowOf(m_markedBank, m_markedProgram));
    m_stat->setText(
        QStringLiteral("Caregory: ") + m_categories[static_cast<std::size_t>(category)]->Caption +
        QStringLiteral("   (") + QString::number(m_list->rowCount()) + QStringLiteral(")"));
}

// The counterpart of ButC_Changed() for banks 0 to 9. Clearing the category makes refresh() choose
// the bank branch.
void CatBankCont::ButB_Changed(std::int64_t bank)
{
    m_shownBank = bank;
    m_shownCategory = -1;
    m_list->Populate_Bank(bank);
    m_list->setListindex(m_list->rowOf(m_markedBank, m_markedProgram));
    m_stat->setText(QStringLiteral("Bank: ") + m_banks[static_cast<std::size_t>(bank)]->Caption +
                    QStringLiteral("   (") + QString::number(m_list->rowCount()) +
                    QStringLiteral(")"));
}

void CatBankCont::showEvent(QShowEvent *event)
{
    // The names are the library's, read when shown: the view is made hidden with the main
    // window, which must not wait for the library.
    for (std::size_t i = 0; i < m_categories.size(); ++i)
        m_categories[i]->SetCaption(categoryName(static_cast<std::int64_t>(i)));
    QWidget::showEvent(event);
}

// Does nothing while both numbers are -1, that is before the first button is pressed.
void CatBankCont::refresh()
{
    // Listed again, a row may stand for another slot: the highlight goes with the slot.
    if (m_shownCategory >= 0)
        ButC_Changed(m_shownCategory);
    else if (m_shownBank >= 0)
        ButB_Changed(m_shownBank);
}

void CatBankCont::showMarked()
{
    if (const std::int64_t row = m_list->selectedRow(); row >= 0)
        m_list->showRow(static_cast<int>(row));
}

// The slot is stored even when the list does not show it, so that a later listing that contains it
// can highlight it.
void CatBankCont::markSelection(std::int64_t bank, std::int64_t program)
{
    m_markedBank = bank;
    m_markedProgram = program;
    m_list->setListindex(m_list->rowOf(bank, program));
}

void CatBankCont::resizeEvent(QResizeEvent *)
{
    // Leaves 28 pixels above and 6 below: a pane 473 high gives a list of 439. Very low panes
    // still get 40.
    m_list->setGeometry(12, 28, 238, std::max(40, height() - 28 - 6));
}

void CatBankCont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor::fromRgb(0x202124));
    g.setFont(rev_Module::pixelFont("Arial", 12));
    g.setPen(QColor::fromRgb(0xE1E1E1));
    // The y values are text baselines, a few pixels above the buttons they head, which start at
    // 22, 64 and 120. Moving the buttons means moving these too.
    g.drawText(290, 17, QStringLiteral("User Banks:"));
    g.drawText(290, 59, QStringLiteral("Factory Banks:"));
    g.drawText(290, 113, QStringLiteral("Category:"));
}
