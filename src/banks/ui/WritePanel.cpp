/*
 * Builds the form in which a patch gets its name, category and destination: a name field, a
 * clickable category label, a bank list and a program list below it. The owner puts data in
 * through setName, setCategory and fillRows and gets the name back from nameToStore. Each resize
 * fits the program list into the height left under the bank list.
 */
#include "banks/ui/WritePanel.h"

#include "controls/List_BoxClass.h"
#include "controls/rev_Module.h"
#include "model/Declaration_Module.h"
#include "platform/gui/Additions_Module_Windows.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

// Colours are written as 0xRRGGBB without an alpha byte; QColor::fromRgb ignores alpha and makes
// them opaque.
constexpr QRgb labelText = 0xF4F4F4;
constexpr QRgb categoryText = 0xFF9200;
constexpr int visibleBanks = 4;
// Pixels kept free between the program list and the lower edge of the panel.
constexpr int spareBelow = 6;

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &place, QRgb colour, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(rev_Module::pixelFont("Helvetica", 12, bold));
    rev_Module::keepLineHeight(*label);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(palette);
    return label;
}

List_BoxClass *makeList(QWidget *parent, const QRect &place, int columns,
                        QAbstractItemView::SelectionMode selection)
{
    auto *list = new List_BoxClass(parent);
    list->setGeometry(place);
    list->setColumnCount(columns);
    list->horizontalHeader()->hide();
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setSelectionMode(selection);
    list->verticalHeader()->setDefaultSectionSize(List_BoxClass::RowHeight);
    // Tab leaves the list for the next control instead of walking its cells: the keyboard
    // reaches the bank list, OK and Cancel.
    list->setTabKeyNavigation(false);
    return list;
}

// Give widths for all columns but the last. With {38} on the two-column bank list, column 0 is 38
// wide and column 1 fills the rest.
void setColumnWidths(List_BoxClass &list, std::initializer_list<int> widths)
{
    int column = 0;
    for (const int width : widths)
        list.setColumnWidth(column++, width);
    // The last column takes what is left.
    list.horizontalHeader()->setStretchLastSection(true);
}

} // namespace

WritePanel::WritePanel(QWidget *parent, const Look &look)
    : QWidget(parent)
{
    // The panel is not shown yet, so Qt holds the resize event back until it is. resizeMe needs
    // both lists, which do not exist at this point.
    resize(DesignWidth, DesignHeight);
    setFocusPolicy(Qt::NoFocus);

    m_sper = new QLineEdit(this);
    m_sper->setGeometry(100, 0, 288, 24);
    m_sper->setFont(rev_Module::pixelFont("Helvetica", 14, true));
    m_sper->setToolTip(QStringLiteral("Enter new patch name here"));
    // Each colour is padded to six hex digits: 0x9200 becomes 009200, while a bare 9200 would not
    // name the same colour.
    m_sper->setStyleSheet(QStringLiteral("QLineEdit { color: #%1; background: #%2; }")
                              .arg(look.nameText, 6, 16, QLatin1Char('0'))
                              .arg(look.nameBackground, 6, 16, QLatin1Char('0')));
    m_label3 = makeLabel(this, QStringLiteral("New Name:"), QRect(20, 4, 70, 16), labelText, false);
    m_label1 = makeLabel(this, QStringLiteral("Destination:"), QRect(20, look.bankLabelTop, 72, 15),
                         labelText, false);
    // Widens the label beyond 72 when the font needs more room, so the text is not cut off.
    m_label1->resize(std::max(72, m_label1->sizeHint().width()), m_label1->height());
    // In dark mode the category takes the colour of the other labels, which reads on the
    // dark ground where the orange does not.
    m_categ = makeLabel(this, QStringLiteral("Category"), QRect(155, 29, 155, 22),
                        Additions_Module::isDarkMode() ? labelText : categoryText, true);
    m_categ->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the press is caught in eventFilter.
    m_categ->installEventFilter(this);
    m_categ11 = makeLabel(this, QStringLiteral("Program Category:"), QRect(20, 29, 115, 22),
                          labelText, false);

    // Top and height from the look hold only until the first resize event, when resizeMe places
    // the list directly under the bank list.
    m_programList = makeList(this, QRect(20, look.programListTop, 368, look.programListHeight), 3,
                             QAbstractItemView::SingleSelection);
    setColumnWidths(*m_programList, {look.programColumns[0], look.programColumns[1]});
    m_bankList = makeList(this, QRect(100, 60, 288, 106), 2, QAbstractItemView::SingleSelection);
    setColumnWidths(*m_bankList, {38});
}

void WritePanel::setCategory(std::int64_t category, const std::string &name)
{
    categX = category;
    m_categ->setText(QString::fromStdString(name));
}

void WritePanel::setName(const NewLibrary_Module::NameInField &name)
{
    // The whole NameInField is kept, not just its shown text, because nameToStore passes the
    // edited text through it. Call setName before asking for the name.
    m_nameInField = name;
    m_sper->setText(QString::fromStdString(name.shown));
}

std::string WritePanel::nameToStore() const
{
    return m_nameInField.toStore(m_sper->text().toStdString());
}

// The bank list gets exactly four rows, the program list as many whole rows as still fit. With
// rows of 20 and a panel height of 400, the bank list at y = 60 becomes 82 high and ends at 142;
// (400 - 142 - 6) / 20 gives 12 rows, a height of 242. If no row fits, the height is 0.
void WritePanel::resizeMe()
{
    const int bankRow = m_bankList->verticalHeader()->defaultSectionSize();
    m_bankList->resize(m_bankList->width(), visibleBanks * bankRow + 2);
    const int top = m_bankList->y() + m_bankList->height();
    const int row = m_programList->verticalHeader()->defaultSectionSize();
    const int rows =
        static_cast<int>(std::trunc(static_cast<double>(height() - top - spareBelow) / row));
    m_programList->setGeometry(m_programList->x(), top, m_programList->width(),
                               rows > 0 ? rows * row + 2 : 0);
}

bool WritePanel::Categ_MouseDown()
{
    Declaration_Module::PopCatMenu("WR", 0, 0);
    return false;
}

void WritePanel::fillRows(List_BoxClass &list, int columns,
                          const std::vector<std::vector<std::string>> &rows)
{
    list.clearContents();
    // Dropping to zero rows also removes the old rows' selection. The new counts must be set
    // before the cells, since setItem needs an existing row and column.
    list.setRowCount(0);
    list.setColumnCount(columns);
    list.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto &cells = rows[static_cast<std::size_t>(r)];
        // Cells beyond the column count are ignored, and a row with fewer cells leaves the others
        // without an item.
        for (int c = 0; c < static_cast<int>(cells.size()) && c < columns; ++c)
            list.setItem(
                r, c,
                new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(c)])));
    }
}

// A row outside the list, such as -1, means no selection. Otherwise the row is scrolled to the
// middle by way of its item in column 0.
void WritePanel::selectRow(List_BoxClass &list, std::int64_t row)
{
    if (row < 0 || row >= list.rowCount()) {
        list.clearSelection();
        return;
    }
    list.selectRow(static_cast<int>(row));
    list.scrollToItem(list.item(static_cast<int>(row), 0), QAbstractItemView::PositionAtCenter);
}

void WritePanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resizeMe();
}

bool WritePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse button opens the category menu, and the press is consumed before the label sees
    // it.
    if (watched == m_categ && event->type() == QEvent::MouseButtonPress) {
        Categ_MouseDown();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
