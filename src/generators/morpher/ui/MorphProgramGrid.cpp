/*
 * Lists stored programs in a two-column table and reports the one the user picks. The Populate
 * functions set BN and PR in parallel, then fill writes the cells from them and clears the
 * selection. Mouse and arrow keys go through choose, which stores the row by setRow before
 * emitting ValueChanged; setRow alone stays silent. The range checks take BN.size() as the row
 * count, so BN and PR must keep the same length.
 */
#include "generators/morpher/ui/MorphProgramGrid.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "model/Declaration_Module.h"
#include "model/ProgramStore.h"
#include "model/ULK_Program.h"
#include "platform/core/PopUpMenu.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <exception>

MorphProgramGrid::MorphProgramGrid(QWidget *parent)
    : List_BoxClass(parent)
{
    setColumnCount(2);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    setColumnWidth(0, 40);
    setColumnWidth(1, 140);
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

std::string MorphProgramGrid::caption(std::int64_t bank, std::int64_t program, std::int64_t column)
{
    // An empty slot still shows its number, so a bank list has no gaps; the slot is fetched only
    // after this check.
    if (!Declaration_Module::X_PROG.has(bank, program))
        return column == 0 ? Declaration_Module::FormatPrg(bank, program) : std::string();
    ULK_Program &slot = Declaration_Module::X_PROG(bank, program);
    switch (column) {
    case 0:
        return Declaration_Module::FormatPrg(bank, program);
    case 1:
        return slot.Name();
    case 2:
        try {
            return slot.Category();
        } catch (const std::exception &) {
            // No library yet: no category names to give.
            return {};
        }
    default:
        return {};
    }
}

// The test sees only slots that has() reports, and the rows follow in bank and then program order.
template <typename Test> void MorphProgramGrid::populate(Test test)
{
    BN.clear();
    PR.clear();
    for (std::int64_t bank = 0; bank < ProgramStore::SynthesizerBanks; ++bank)
        for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
            if (Declaration_Module::X_PROG.has(bank, program) &&
                test(Declaration_Module::X_PROG(bank, program))) {
                BN.push_back(bank);
                PR.push_back(program);
            }
    fill();
}

void MorphProgramGrid::Populate_Bank(std::int64_t bank)
{
    BN.assign(ProgramStore::ProgramsPerBank, bank);
    PR.clear();
    for (std::int64_t program = 0; program < ProgramStore::ProgramsPerBank; ++program)
        PR.push_back(program);
    fill();
}

void MorphProgramGrid::Populate_Arp()
{
    populate([](const ULK_Program &program) { return program.OK() && program.Arp_ON(); });
}

void MorphProgramGrid::Populate_Cat(std::int64_t category)
{
    populate(
        [category](ULK_Program &program) { return program.OK() && program.Cat() == category; });
}

void MorphProgramGrid::Populate_Cat_Menu()
{
    platform::MenuItem &root = Declaration_Module::BaseMenu;
    // BaseMenu is shared, so entries from an earlier menu are dropped before the categories go in.
    root = platform::MenuItem{};
    for (std::int64_t category = 0; category <= ULK_Program::HighestCategory; ++category) {
        std::string name;
        if (NewLibrary_Module::PLIB)
            name = NewLibrary_Module::PLIB->Cat_Label[static_cast<std::size_t>(category)];
        root.append(name.empty() ? "Category " + std::to_string(category) : name, category);
    }
    if (const platform::MenuItem *chosen = platform::popUpMenu(root))
        Populate_Cat(chosen->tag);
}

void MorphProgramGrid::fill()
{
    const QSignalBlocker quiet(this);
    const auto rows = static_cast<int>(BN.size());
    setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 2; ++column) {
            const QString text = QString::fromStdString(caption(
                BN[static_cast<std::size_t>(row)], PR[static_cast<std::size_t>(row)], column));
            // Cells from an earlier fill are reused; the table owns those handed to setItem, and
            // setRowCount deletes surplus ones.
            QTableWidgetItem *cell = item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                setItem(row, column, cell);
            }
            cell->setText(text);
        }
    // The old row number means nothing in the new list.
    setRow(-1);
    scrollToTop();
}

void MorphProgramGrid::setRow(std::int64_t row)
{
    // Inside fill this nests: the inner blocker restores the blocked state it found, so signals
    // stay off there.
    const QSignalBlocker quiet(this);
    if (row < 0 || row >= static_cast<std::int64_t>(BN.size())) {
        Row = -1;
        clearSelection();
        return;
    }
    Row = row;
    selectRow(static_cast<int>(row));
}

// The row must lie in the list, as both callers check. The blocker in setRow is gone again before
// the emit, which it would otherwise swallow.
void MorphProgramGrid::choose(std::int64_t row)
{
    setRow(row);
    scrollTo(model()->index(static_cast<int>(row), 0));
    emit ValueChanged(row);
}

// The base handler isn't called, so the table's own press handling can't change the selection
// behind Row.
void MorphProgramGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // A press below the last row of a short list selects nothing.
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0 && row < static_cast<int>(BN.size()))
        choose(row);
    event->accept();
}

void MorphProgramGrid::keyPressEvent(QKeyEvent *event)
{
    const auto rows = static_cast<std::int64_t>(BN.size());
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        const std::int64_t step = event->key() == Qt::Key_Down ? 1 : -1;
        // Without a selection either arrow picks row 0. At the ends nothing is chosen, yet the key
        // is accepted, so the base class doesn't move the selection without updating Row.
        const std::int64_t next = Row < 0 ? 0 : Row + step;
        if (next >= 0 && next < rows)
            choose(next);
        event->accept();
        return;
    }
    List_BoxClass::keyPressEvent(event);
}
