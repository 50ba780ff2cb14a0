/*
 * Shows the program banks read from a file and sends them on, one bank to a chosen place or all to
 * their own. The banks live in Transmit_Support: the two Load methods clear the display, have the
 * banks filled there and hand over to listLoadedBanks, which shows a summary and a source button
 * per filled bank. A source button replaces the summary with that bank's programs, a destination
 * button brings up SEND beside it. source_Bank and destin_Bank hold this choice for
 * PushSend_Action, with -1 for none, while Send_All goes by the source buttons on view.
 */
#include "banks/ui/PstLoader.h"

#include "banks/BankWriterHooks.h"
#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "banks/Transmit_Support.h"
#include "banks/Window_Menus.h"
#include "controls/List_BoxClass.h"
#include "controls/rev_Module.h"
#include "files/File_Manager.h"
#include "files/Files_Module.h"
#include "files/KVL_FileL_Module.h"
#include "midi/Program_Module.h"
#include "midi/SysexHooks.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/AppShell.h"
#include "platform/gui/MenuHandlers.h"
#include "platform/gui/SingleWindow.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

namespace {

constexpr int ButtonsLeft = 11;
constexpr int CountsLeft = 100;
// This and SendLeft are positions at the design width; ResizeMe adds the width the window has
// gained to both.
constexpr int DestinationsLeft = 511;
constexpr int SendLeft = 617;
constexpr int FirstRowTop = 60;
constexpr int RowStep = 24;
// The status line and the two lists have these widths at the design size and grow by what the
// window gains.
constexpr int StatusWidth = 655;
constexpr int BankListWidth = 350;
constexpr int SummaryWidth = 346;

using rev_Module::systemFont;

// The summary list paints every cell black; selected and current rows keep the selection
// highlight with black text, the others show gold, cyan and blue text by column.
class SummaryCells final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->fillRect(option.rect, Qt::black);
        // The option is const, so a copy takes the text and font that initStyleOption reads from
        // the index.
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        const bool current = view && view->currentIndex().row() == index.row();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        QColor text(0, 0, 0);
        if (!selected && !current) {
            static const QColor columns[] = {QColor(0xB5, 0x8B, 0x0F), QColor(0x0A, 0xD2, 0xF5),
                                             QColor(0x60, 0x98, 0xD7)};
            // Column 0 is gold, column 1 cyan, column 2 and beyond blue; the clamp keeps the index
            // inside the array.
            text = columns[std::clamp(index.column(), 0, 2)];
        }
        // The view paints its other cells with the same painter, so pen and font are put back
        // afterwards.
        painter->save();
        painter->setPen(text);
        painter->setFont(cell.font);
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          cell.text);
        painter->restore();
    }
};

// Read without changing the record: the loader shows a file's programs as they are.
std::string categoryName(const ULK_Program &program)
{
    std::int64_t category = program.byteAt(ULK_Program::CategoryOffset);
    // A byte above the highest category counts as category 0, so no such value reaches the label
    // lookup below.
    if (category > ULK_Program::HighestCategory)
        category = 0;
    // The open library's own labels come first; the default names stand in when there is no
    // library.
    if (NewLibrary_Module::PLIB)
        return NewLibrary_Module::PLIB->Cat_Label[static_cast<std::size_t>(category)];
    return NewLibrary_Module::Default_Category(category);
}

QString bytesText(const std::string &text)
{
    // The length is passed along, so a zero byte does not end the text, and each byte becomes one
    // character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

void setCell(QTableWidget *list, int row, int column, const QString &text)
{
    // The table owns the item and deletes the one that was in the cell before.
    list->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace

PstLoader &PstLoader::instance()
{
    return platform::SingleWindow<PstLoader>::openOr([] { return new PstLoader; });
}

PstLoader *PstLoader::openInstance()
{
    return platform::SingleWindow<PstLoader>::open();
}

PstLoader::PstLoader()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Bank Loader");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    m_content = new QWidget(this);
    m_content->setMinimumSize(Width, Height);
    // From here on eventFilter sees the content widget's events, before the lists exist, which is
    // why it tests m_bankList for null. ResizeMe needs all the controls, and Qt sends the first
    // resize event only when the widget is shown.
    m_content->installEventFilter(this);
    setCentralWidget(m_content);
    AddMenuHandlers();
    appShell().installMenuBar(this, AppShell::Bar::PresetLoader);
    CreateControls();
    // A window opened anew shows what the loader banks hold from an earlier load, not the
    // counts of its layout.
    reset_ALL();
    // showLoadedBanks shows what belongs to filled banks but hides nothing, so it counts on the
    // reset just before it. The button for sending all appears when at least one bank is filled.
    m_sendAll->setVisible(showLoadedBanks() > 0);
    // The menu bar's height is added so that the content below it keeps its full Height.
    resize(Width, Height + (menuBar() ? menuBar()->sizeHint().height() : 0));
}

PstLoader::~PstLoader()
{
    platform::SingleWindow<PstLoader>::release(this);
}

void PstLoader::AddMenuHandlers()
{
    MenuHandlers &table = MenuHandlers::of(this);
    // The batch lives to the end of the method and so spans all four additions.
    const MenuHandlers::Batch batch(table);
    table.add("FileLoadAllData", [this] { return _FileLoadAllData_Action(); });
    table.add("FileLoadProgramBank", [this] { return _FileLoadProgramBank_Action(); });
    table.add("FileLoadSysexFile", [this] { return _FileLoadSysexFile_Action(); });
    table.add("FileQuit", [this] { return _FileQuit_Action(); });
}

void PstLoader::CreateControls()
{
    const auto label = [this](const char *text, int left, int top, int width) {
        auto *l = new QLabel(text, m_content);
        l->setGeometry(left, top, width, 16);
        l->setFont(systemFont(11));
        return l;
    };
    m_dataLabel = label("Data:", 11, 36, 75);
    m_contentsLabel = label("Contents:", 145, 36, 117);
    m_loadToLabel = label("Load to:", 511, 36, 75);
    m_status = label("-", 11, 8, StatusWidth);

    createBankButtons();
    createLists();

    m_done = new QPushButton("Done", m_content);
    m_done->setGeometry(617, 312, 80, 24);
    m_done->setFont(systemFont(11));
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, [this] { ButClose_Action(); });

    m_send = new QPushButton("SEND", m_content);
    m_send->setGeometry(SendLeft, FirstRowTop, 80, 18);
    m_send->setFont(systemFont(11));
    m_send->setFocusPolicy(Qt::NoFocus);
    // Hidden until button_Destination moves it beside the chosen destination.
    m_send->setVisible(false);
    connect(m_send, &QPushButton::clicked, this, [this] { PushSend_Action(); });

    m_sendAll = new QPushButton("Send to Oridinal Locations", m_content);
    m_sendAll->setGeometry(392, 312, 200, 24);
    m_sendAll->setFont(systemFont(11));
    connect(m_sendAll, &QPushButton::clicked, this, [this] { PushAll_Action(); });
    // The summary lies over the bank list; only one of them shows at a time.
    m_summary->raise();
}

void PstLoader::createBankButtons()
{
    for (int i = 0; i < 10; ++i) {
        const int top = FirstRowTop + RowStep * i;
        // Both columns read the bank's program range from the start.
        const QString range = QString::fromStdString(Transmit_Support::get_BankDest_Format_Ext(i));
        auto *source = new QPushButton(range, m_content);
        source->setGeometry(ButtonsLeft, top, 80, 18);
        auto *destination = new QPushButton(range, m_content);
        destination->setGeometry(DestinationsLeft, top, 80, 18);
        for (QPushButton *button : {source, destination}) {
            button->setFont(systemFont(11));
            button->setCheckable(true);
            button->setFocusPolicy(Qt::NoFocus);
        }
        // setChecked does not emit clicked, so setPressed can change the buttons without running
        // these actions.
        connect(source, &QPushButton::clicked, this, [this, i] { PushL_Action(i); });
        connect(destination, &QPushButton::clicked, this, [this, i] { PushA_Action(i); });
        auto *count = new QLabel("0", m_content);
        count->setGeometry(CountsLeft, top, 35, 18);
        count->setFont(systemFont(11));
        count->setAlignment(Qt::AlignCenter);
        // This holds only during construction: reset_ALL hides all ten counts, and showLoadedBanks
        // then shows those of the filled banks, 8 and 9 included.
        count->setVisible(i < 8);
        m_sources[static_cast<std::size_t>(i)] = source;
        m_destinations[static_cast<std::size_t>(i)] = destination;
        m_counts[static_cast<std::size_t>(i)] = count;
    }
}

void PstLoader::createLists()
{
    m_bankList = new List_BoxClass(m_content);
    m_bankList->setGeometry(145, 56, BankListWidth, 249);
    m_bankList->setColumnCount(3);
    m_bankList->setHorizontalHeaderLabels({"No.", "Program", "Category"});
    m_bankList->horizontalHeader()->setVisible(true);
    m_bankList->horizontalHeader()->setSectionsClickable(false);
    m_bankList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_bankList->setSortingEnabled(false);
    m_bankList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_bankList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_bankList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bankList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bankList->setColumnWidth(0, 70);
    m_bankList->setColumnWidth(1, 160);
    m_bankList->setColumnWidth(2, 150);
    // Mouse presses on a table go to its viewport, so the filter for the contextual click sits
    // there and not on the list.
    m_bankList->viewport()->installEventFilter(this);
    m_bankList->setVisible(false);

    m_summary = new QTableWidget(m_content);
    m_summary->setGeometry(140, 59, SummaryWidth, 245);
    m_summary->setColumnCount(3);
    m_summary->horizontalHeader()->setVisible(false);
    m_summary->verticalHeader()->setVisible(false);
    m_summary->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_summary->horizontalHeader()->setStretchLastSection(true);
    m_summary->verticalHeader()->setDefaultSectionSize(18);
    m_summary->setShowGrid(false);
    m_summary->setSortingEnabled(false);
    m_summary->setFont(rev_Module::pixelFont("Arial", 12));
    m_summary->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_summary->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The table does not take ownership of a delegate; as the delegate's parent it deletes it all
    // the same.
    m_summary->setItemDelegate(new SummaryCells(m_summary));
    QPalette palette = m_summary->palette();
    // The delegate paints only cells. A black base colours the area below the last row as well.
    palette.setColor(QPalette::Base, Qt::black);
    m_summary->setPalette(palette);
}

std::string PstLoader::BankNameShort(std::int64_t bank)
{
    // Banks 0 to 4 read U-1 to U-5 and banks 5 to 9 read F-1 to F-5; bank 7 gives 7 - 4, so F-3.
    return bank < 5 ? "U-" + std::to_string(bank + 1) : "F-" + std::to_string(bank - 4);
}

void PstLoader::setPressed(QPushButton *button, bool pressed)
{
    // The button changes its look, but no listener hears of it.
    const QSignalBlocker blocker(button);
    button->setChecked(pressed);
}

// Clears the display and the choice of source and destination, but leaves the banks in
// Transmit_Support alone. That lets the constructor show an earlier load right after calling it.
void PstLoader::reset_ALL()
{
    m_bankList->setVisible(false);
    source_Bank = -1;
    destin_Bank = -1;
    for (int i = 0; i < 10; ++i) {
        PushL(i)->setVisible(false);
        setPressed(PushL(i), false);
        setPressed(PushA(i), false);
        NoP(i)->setVisible(false);
    }
    m_bankList->setRowCount(0);
    m_summary->setRowCount(0);
}

// The bank argument is the destination to offer, or negative for none. It is used only when the
// data turns out to hold a single bank.
void PstLoader::Load_BanksToBanks(const platform::ByteBuffer &data, const std::string &name,
                                  std::int64_t bank)
{
    m_status->setText(bytesText(name));
    reset_ALL();
    Transmit_Support::LoadBankColection(data);
    listLoadedBanks(bank, true);
}

void PstLoader::Load_SysexToBanks(const std::string &name, std::int64_t bank)
{
    m_status->setText(bytesText(name));
    reset_ALL();
    // The number of messages left out is kept until the window is up, so the notice about them
    // comes after the banks are listed.
    const int skipped = Transmit_Support::LoadSysexColection();
    listLoadedBanks(bank, false);
    // listLoadedBanks has already told the user that there are no programs and may have closed the
    // window, so no second notice follows.
    if (Transmit_Support::Banks_Loaded() == 0)
        return;
    std::string text;
    if (skipped > 0)
        text = std::to_string(skipped) +
               (skipped == 1 ? " message of this file is not an Orvane-6 program dump and was "
                               "skipped."
                             : " messages of this file are not Orvane-6 program dumps and were "
                               "skipped.");
    // Both remarks go into one notice, with a blank between them when there are two.
    if (const std::string incomplete = KVL_FileL_Module::Incomplete_Text(); !incomplete.empty())
        text += (text.empty() ? "" : " ") + incomplete;
    if (!text.empty())
        platform::tellUser(text);
}

void PstLoader::listLoadedBanks(std::int64_t bank, bool bankData)
{
    if (Transmit_Support::Banks_Loaded() == 0) {
        platform::tellUser(std::string(KVL_FileL_Module::NoProgramsMessage));
        // A window made only for this load has nothing to show.
        if (!isVisible())
            close();
        return;
    }
    m_sendAll->setVisible(true);
    const int shown = showLoadedBanks();
    if (bankData) {
        if (shown == 1) {
            if (bank >= 0) {
                // The source must be set first: button_Source resets the destination to -1, so the
                // reverse order would lose it.
                button_Source(0);
                button_Destination(bank);
            }
            // With a single bank of bank data on view, the user sends it with SEND, and the button
            // for all banks goes away again.
            m_sendAll->setVisible(false);
        }
    } else if (bank >= 0) {
        // Here bank 0 becomes the source however many banks were filled, and the button for
        // sending all stays.
        button_Source(0);
        button_Destination(bank);
    }
    show();
    raise();
    activateWindow();
}

int PstLoader::showLoadedBanks()
{
    m_summary->setColumnWidth(0, 10);
    m_summary->setColumnWidth(1, 100);
    m_summary->horizontalHeader()->setVisible(false);
    int shown = 0;
    for (int k = 0; k < 10; ++k) {
        const BankClass &loaded = Transmit_Support::Bank(k);
        if (!loaded.Bank_OK)
            continue;
        // The first filled bank leaves two blank rows above it. With two filled banks the entries
        // stand in rows 2 and 3 of four, and with none the row count is untouched.
        if (shown == 0)
            m_summary->setRowCount(2);
        const int row = m_summary->rowCount();
        m_summary->setRowCount(row + 1);
        setCell(m_summary, row, 0, "");
        setCell(m_summary, row, 1, QString::fromStdString("Bank: " + BankNameShort(k)));
        setCell(m_summary, row, 2,
                QString::number(loaded.NumberOfProg) + QStringLiteral("  programs."));
        // A source button on view marks the bank as loaded; Send_All and the contextual click read
        // this state back.
        PushL(k)->setVisible(true);
        NoP(k)->setVisible(true);
        NoP(k)->setText(QString::number(loaded.NumberOfProg));
        ++shown;
    }
    m_summary->setVisible(true);
    return shown;
}

void PstLoader::fitBankListColumns()
{
    // The numbers and the longest category name take what they need; the program names the
    // rest of the list beside its scroll bar.
    constexpr int CellMargins = 10;
    const QFontMetrics metrics(m_bankList->font());
    int category = 0;
    // The default names of categories 0 to 25 are measured, and the widest sets the column's
    // width.
    for (std::int64_t c = 0; c < 26; ++c)
        category = std::max(category, metrics.horizontalAdvance(QString::fromStdString(
                                          NewLibrary_Module::Default_Category(c))));
    category += CellMargins;
    const int numbers = metrics.horizontalAdvance(QStringLiteral("000")) + 2 * CellMargins;
    // The scroll bar's width is set aside even while the bar is hidden, so the columns fit either
    // way.
    const int inside = m_bankList->width() - 2 * m_bankList->frameWidth() -
                       m_bankList->verticalScrollBar()->sizeHint().width();
    m_bankList->setColumnWidth(0, numbers);
    // When the two outer columns need more than the list has, the name column shrinks to 0 and
    // never gets a negative width.
    m_bankList->setColumnWidth(1, std::max(inside - numbers - category, 0));
    m_bankList->setColumnWidth(2, category);
}

void PstLoader::display_Content(std::int64_t bank)
{
    m_summary->setVisible(false);
    m_bankList->setVisible(false);
    // Removing all rows first drops the former bank's cells and its selection.
    m_bankList->setRowCount(0);
    m_bankList->setColumnCount(3);
    fitBankListColumns();
    m_bankList->setRowCount(static_cast<int>(BankClass::Programs));
    BankClass &loaded = Transmit_Support::Bank(bank);
    // Each slot gets a row, empty or not, so a row number is also the program's index in the bank.
    // selectedRows and LDbank_MouseDown depend on this.
    for (int row = 0; row < BankClass::Programs; ++row) {
        ULK_Program &program = loaded.PRG[static_cast<std::size_t>(row)];
        if (program.OK()) {
            setCell(m_bankList, row, 0, QString::fromStdString(loaded.get_Prog_Format(row)));
            setCell(m_bankList, row, 1,
                    QString::fromStdString(NewLibrary_Module::Display_Name(program.Name())));
            setCell(m_bankList, row, 2, QString::fromStdString(categoryName(program)));
        } else {
            setCell(m_bankList, row, 0, "");
            setCell(m_bankList, row, 1, "");
            setCell(m_bankList, row, 2, QStringLiteral("          empty"));
        }
    }
    m_bankList->setVisible(true);
}

void PstLoader::button_Source(std::int64_t bank)
{
    // A click has already toggled the checkable button by itself. Setting all ten again keeps the
    // chosen one pressed on a second click and releases the others.
    for (int i = 0; i < 10; ++i)
        setPressed(PushL(i), i == bank);
    source_Bank = bank;
    if (destin_Bank >= 0)
        setPressed(PushA(static_cast<int>(destin_Bank)), false);
    // A new source drops the earlier destination, which has to be chosen again before a send.
    destin_Bank = -1;
    display_Content(bank);
}

void PstLoader::button_Destination(std::int64_t bank)
{
    for (int i = 0; i < 10; ++i)
        setPressed(PushA(i), i == bank);
    destin_Bank = bank;
    // SEND stands 617 - 511 = 106 to the right of the chosen destination, in its row. The position
    // is taken from the button and not from the constants, because ResizeMe may have moved the
    // column. For bank 3 the row is at 60 + 3 * 24 = 132.
    m_send->move(PushA(static_cast<int>(bank))->x() + SendLeft - DestinationsLeft,
                 PushA(static_cast<int>(bank))->y());
    m_send->setVisible(true);
}

void PstLoader::PushL_Action(int index)
{
    button_Source(index);
}

void PstLoader::PushA_Action(int index)
{
    button_Destination(index);
}

void PstLoader::PushSend_Action()
{
    if (source_Bank < 0) {
        platform::tellUser("Please select source.");
        return;
    }
    // This can happen with SEND on view, since a change of source clears the destination.
    if (destin_Bank < 0) {
        platform::tellUser("Please select destination.");
        return;
    }
    // One click would replace a whole bank of the synthesizer and of the store.
    if (!platform::askUserYesNoDefaultNo(Window_Menus::Replace_Banks_Question({destin_Bank})))
        return;
    Send_Bank(source_Bank, destin_Bank);
}

void PstLoader::PushAll_Action()
{
    Send_All();
}

void PstLoader::ButClose_Action()
{
    close();
}

void PstLoader::Send_Bank(std::int64_t source, std::int64_t destination)
{
    Transmit_Support::Bank(source).Send_Bank(destination, true);
    // The hook gets the destination, because that is the bank whose programs were replaced; the
    // source is only a loaded copy.
    sysexHooks().updateProgramBanks(destination);
}

void PstLoader::Send_All()
{
    std::vector<std::int64_t> loaded;
    // A source button that is not hidden stands for a filled bank. isHidden looks at the button's
    // own state, whereas isVisible would also depend on the window being on screen.
    for (int i = 0; i < 10; ++i)
        if (!PushL(i)->isHidden())
            loaded.push_back(i);
    // The call to front() below needs at least one entry.
    if (loaded.empty())
        return;
    if (!platform::askUserYesNoDefaultNo(Window_Menus::Replace_Banks_Question(loaded)))
        return;
    // The same list is given twice, as sources and as destinations, so each bank keeps its number:
    // banks 0 and 6 go to 0 and 6. The first loaded bank merely serves as the object to call.
    Transmit_Support::Bank(loaded.front()).Send_Selected(loaded, loaded, true);
}

std::vector<std::int64_t> PstLoader::selectedRows() const
{
    std::vector<std::int64_t> rows;
    const auto selection = m_bankList->selectionModel()->selectedRows();
    for (const QModelIndex &index : selection)
        rows.push_back(index.row());
    // The selection model gives the rows in no fixed order; sorted, the programs are handed on
    // from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PstLoader::CopyFrom_Bank(std::int64_t bank)
{
    // Without an open library there is nowhere to copy to, and the call does nothing.
    if (NewLibrary_Module::PLIB)
        NewLibrary_Module::PLIB->copy_Add_ProgramsFromPstLoader(bank, selectedRows());
}

// Opens the menu for the rows already selected; x and y only place it and do not pick a row. True
// tells eventFilter to swallow the press, so the table does not change the selection, while false
// lets the table handle it as usual.
bool PstLoader::LDbank_MouseDown(int x, int y, bool contextual)
{
    if (!contextual)
        return false;
    // The source is read from the pressed button, and button_Source leaves just one pressed. While
    // the summary is on view no button is pressed, and no menu opens.
    std::int64_t source = -1;
    for (int i = 0; i < 10; ++i)
        if (PushL(i)->isChecked() && !PushL(i)->isHidden())
            source = i;
    if (source < 0)
        return false;
    const int current = m_bankList->firstSelectedRow();
    if (current < 0)
        return false;
    const auto rows = selectedRows();
    const BankClass &bank = Transmit_Support::Bank(source);
    const ULK_Program &program = bank.PRG[static_cast<std::size_t>(current)];
    // Empty slots are neither copied nor auditioned: their items are left out, and a selection
    // of empty slots only shows no menu.
    const bool anyProgram = std::any_of(rows.begin(), rows.end(), [&bank](std::int64_t row) {
        // The range is tested before the row is used as an index.
        return row >= 0 && row < BankClass::Programs &&
               bank.PRG[static_cast<std::size_t>(row)].OK();
    });
    if (!anyProgram)
        return true;
    std::vector<std::string> items;
    if (rows.size() == 1) {
        items = {"Copy  " + Declaration_Module::FormatPrg(source, current) + "  " +
                     NewLibrary_Module::Display_Name_Trimmed(program.Name()),
                 "-", "Audit - send to edit buffer"};
    } else {
        items = {"Copy  Programs"};
    }
    const QPoint at = m_bankList->viewport()->mapToGlobal(QPoint(x, y));
    // The answer is a position in items, the separator included: 0 is copy, 1 the line, 2 the
    // audition. With several rows there is only entry 0, so the audition cannot be chosen.
    const int chosen = Program_Module::PopMenu(items, at.x(), at.y());
    if (chosen == 0)
        CopyFrom_Bank(source);
    else if (chosen == 2 && program.OK())
        ZZZZZ::Send_Edit_Program(program, true);
    return true;
}

// True means the key was used up; on false keyPressEvent passes it on to the main window.
bool PstLoader::Event_KeyDown(int key, const std::string &text)
{
    if (key == Qt::Key_Home)
        return false;
    if (key == Qt::Key_Escape) {
        // The window is deleted by the event loop after closing, not within this call, so the key
        // can still go to the base class.
        close();
        return false;
    }
    // Qt gives a default button its Return key only inside a QDialog. This is a main window, so
    // the key is handled here.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // "Done" is the default button.
        ButClose_Action();
        return true;
    }
    // Keys that produce no character, such as the arrows, play no note.
    if (text.empty())
        return false;
    return bankWriterHooks().playNoteOn(text);
}

void PstLoader::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(event->key(), event->text().toStdString()))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

bool PstLoader::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only observed: the event still goes on to the base class at the end.
    if (watched == m_content && event->type() == QEvent::Resize)
        ResizeMe();
    if (m_bankList && watched == m_bankList->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            // The position is relative to the viewport, which is the widget LDbank_MouseDown maps
            // it from.
            const QPoint at = mouse->position().toPoint();
            return LDbank_MouseDown(at.x(), at.y(), true);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void PstLoader::ResizeMe()
{
    const int width = m_content->width();
    const int height = m_content->height();
    m_done->move(width - 90, height - 36);
    m_sendAll->move(m_sendAll->x(), m_done->y());
    // The lists take the room the window gains; the destination column keeps to the right edge.
    const int gained = std::max(width - Width, 0);
    m_status->resize(StatusWidth + gained, m_status->height());
    m_bankList->resize(BankListWidth + gained, height - m_bankList->y() - 40);
    m_summary->resize(SummaryWidth + gained, height - m_summary->y() - 44);
    m_loadToLabel->move(DestinationsLeft + gained, m_loadToLabel->y());
    for (QPushButton *destination : m_destinations)
        destination->move(DestinationsLeft + gained, destination->y());
    // SEND moves by the same gain as the destinations and keeps its distance to them; its y stays
    // at the row chosen last.
    m_send->move(SendLeft + gained, m_send->y());
    // The column widths are fixed and do not follow the list, so the gained width has to be given
    // to the program names here.
    fitBankListColumns();
}

bool PstLoader::_FileLoadAllData_Action()
{
    Files_Module::F_LOAD(Files_Module::KindAllData, "", 0);
    return true;
}

bool PstLoader::_FileLoadProgramBank_Action()
{
    File_Manager::Load_Single_Bank_As(0, "");
    return true;
}

bool PstLoader::_FileLoadSysexFile_Action()
{
    Files_Module::F_LOAD(Files_Module::KindRawSysex, "", Files_Module::ChannelToBanks);
    return true;
}

bool PstLoader::_FileQuit_Action()
{
    close();
    return true;
}

void PstLoader::closeEvent(QCloseEvent *event)
{
    // Deletion follows only later from the event loop. Releasing the window now keeps it from
    // being taken for the open one in the meantime; the destructor releases it too, for a window
    // deleted without being closed.
    platform::SingleWindow<PstLoader>::release(this);
    QMainWindow::closeEvent(event);
}
