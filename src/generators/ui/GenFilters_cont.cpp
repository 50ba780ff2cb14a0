/*
 * Shows and edits which generator rows are excluded, the truth being the engine's byte tables:
 * GF_FILTER by row and GF_BUTSET by lamp index. Grid ticks and lamps are a view of those bytes, so
 * code that changes a byte also has to refresh its tick or lamp. Input comes in through grid
 * clicks, check boxes, lamps and the reset button, and most of these paths end in the Changed
 * signal. The flag m_filling marks ticks and captions set by code, so that they are not taken for
 * the user's. Settings are read once per engine and are written only after that read.
 */
#include "generators/ui/GenFilters_cont.h"

#include "banks/ui/AddToWin.h"
#include "controls/LedCheckClass.h"
#include "controls/ListNavigation.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "controls/rev_Module.h"
#include "generators/GeneratParClass.h"
#include "generators/ui/GeneratorGround.h"
#include "generators/ui/PadControl.h"
#include "midi/Declarations.h"
#include "midi/KVL_MIDI_Module.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/Pictures.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr std::uint32_t CellColour = 0x21333D;

// Pairs a lamp index with its parameter group. The two numberings differ, as lamp 3 governs group
// 11, so one must not be used in place of the other.
struct LampDef
{
    std::int64_t lamp;
    std::int64_t group;
};

// The lamps from top to bottom with the group each governs.
constexpr LampDef Lamps[] = {{0, 1},   {1, 2},   {2, 3},   {3, 11},  {4, 12},   {5, 4},  {6, 7},
                             {7, 10},  {8, 8},   {9, 9},   {10, 6},  {11, 13},  {12, 5}, {13, 14},
                             {14, 18}, {15, 15}, {16, 16}, {17, 17}, {100, 100}};

// Takes a colour as 0xRRGGBB and fills in an opaque alpha byte: 0x21333D becomes 0xFF21333D.
QColor rgb(std::uint32_t colour)
{
    return QColor::fromRgb(static_cast<QRgb>(colour | 0xFF000000u));
}

// The caption is kept as a bare pointer and read when OpenMe is raised, so it has to outlive the
// button; string literals do.
UlKBut *button(QWidget *parent, const char *name, const char *caption, QRect place)
{
    auto *b = new UlKBut(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setBounds(place.x(), place.y(), place.width(), place.height());
    QObject::connect(b, &UlKBut::OpenMe, b, [b, caption] {
        b->SetMe(QString::fromLatin1(caption), UlKBut::OwnCommand, 202);
    });
    return b;
}

} // namespace

GenFilters_cont::GenFilters_cont(QWidget *parent)
    : QWidget(parent)
    , m_engine(std::make_unique<GeneratParClass>())
{
    // The engine draws the morph graph over this picture; it is asked for once.
    if (!GeneratParClass::morphBackgroundHook().isSet())
        GeneratParClass::morphBackgroundHook().set([] {
            const QImage image = platform::Pictures::image(QStringLiteral("morphpic.png"))
                                     .convertToFormat(QImage::Format_RGB32);
            // The picture takes plain 0xRRGGBB values, so the alpha byte that QImage::pixel
            // returns is masked off.
            MorphGraphPicture picture(image.width(), image.height());
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    picture.setPixel(x, y, image.pixel(x, y) & 0xFFFFFFu);
            return picture;
        });
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run before CreateControls has made the list it works on.
    resize(387, 555);
    setFocusPolicy(Qt::NoFocus);
    CreateControls();
}

GenFilters_cont::~GenFilters_cont() = default;

// Searches the lamp table by group: group 11 gives lamp 3, and groupOfLamp(3) leads back to 11.
// Lamp 0 is a real lamp, which is why a failed search answers -1 here.
std::int64_t GenFilters_cont::lampOf(std::int64_t group)
{
    for (const LampDef &def : Lamps)
        if (def.group == group)
            return def.lamp;
    return -1;
}

std::int64_t GenFilters_cont::groupOfLamp(std::int64_t lamp)
{
    for (const LampDef &def : Lamps)
        if (def.lamp == lamp)
            return def.group;
    return 0;
}

LedCheckClass *GenFilters_cont::EXCLF(std::int64_t index) const
{
    // Looked up with find, since operator[] would add an empty entry for an unknown index and
    // later loops over m_lamps would dereference it.
    const auto found = m_lamps.find(index);
    return found == m_lamps.end() ? nullptr : found->second;
}

// Builds the children in an order that matters: the scroll bar exists before SetParGrid, whose
// fitNameColumn moves it, and the grid's signals are connected only after the rows are filled. The
// scroll bar gets its list and its range last, once the rows are there.
void GenFilters_cont::CreateControls()
{
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("PPGrid"));
    m_grid->setGeometry(ListLeft, ListTop, 194, 288);
    m_grid->setColumnCount(3);
    m_grid->setColumnWidth(0, 30);
    m_grid->setColumnWidth(1, 18);
    m_grid->setColumnWidth(2, 170);
    m_grid->horizontalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->hide();
    // Lowered first, because the style's own minimum section size may be more than the 18 pixels
    // wanted for a row.
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by whole rows makes the scroll bar's value a row number, which moveByKey relies
    // on.
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette colours = m_grid->palette();
    colours.setColor(QPalette::Base, rgb(CellColour));
    colours.setColor(QPalette::Text, Qt::white);
    colours.setColor(QPalette::HighlightedText, Qt::black);
    m_grid->setPalette(colours);
    m_grid->setFont(rev_Module::systemFont(12));
    m_grid->resize(m_grid->width(), wholeRowsHeight(m_grid->height()));
    // Two filters are needed: wheel events arrive at the viewport, key presses at the table
    // itself.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);

    m_scroll = new LscrollClass(this);
    m_scroll->setObjectName(QStringLiteral("LS"));
    m_scroll->setGeometry(ListLeft + 194 + 4, ListTop, 16, 100);
    m_scroll->Orient = 0;
    m_scroll->LargeChange = 10;

    // Lamps 20 pixels apart from the list's top, the name lamp 10 further, "Reset All" below.
    int y = ListTop;
    // The first lamp stands at y 57 and the eighteenth at 397; the name lamp follows at 417 + 10 =
    // 427, and the reset button at 427 + 26 = 453.
    for (const LampDef &def : Lamps) {
        auto *lamp = new LedCheckClass(this);
        lamp->setObjectName(QStringLiteral("EXCLF%1").arg(def.lamp));
        if (def.lamp == 100)
            y += 10;
        lamp->setGeometry(2, y, 146, 13);
        if (def.lamp != 100)
            y += 20;
        lamp->GroupType = def.group;
        m_lamps[def.lamp] = lamp;
        connect(lamp, &LedCheckClass::Clicked, this,
                [this, lamp, index = def.lamp] { EXCLF_Clicked(*lamp, index); });
    }
    m_reset = button(this, "ResetBut", "Reset All", QRect(25, y + 26, 80, 15));
    connect(m_reset, &UlKBut::Changed, this, &GenFilters_cont::ResetBut_Changed);
    m_add = button(this, "BUT_ADD", "Add to Lib", QRect(160, 2, 92, 16));
    connect(m_add, &UlKBut::Changed, this, &GenFilters_cont::BUT_ADD_Changed);
    m_write = button(this, "BUT_WRITE", "Write", QRect(258, 2, 92, 16));
    connect(m_write, &UlKBut::Changed, this, &GenFilters_cont::BUT_WRITE_Changed);

    SetParGrid();
    // A tick set by the user arrives here as a changed item; the check on m_filling drops the
    // changes that setTick and the filling code make.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling)
            PPGrid_CellAction(item->row(), item->column());
    });
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { PPGrid_CellClick(row, column); });
    m_scroll->LSB = m_grid;
    m_scroll->SetMax();
}

void GenFilters_cont::fitNameColumn()
{
    // The list fills the pane up to its scroll bar; the names take what the number and tick
    // columns leave, in the largest of 12, 11 or 10 pixels that shows the longest name whole.
    constexpr int ScrollWidth = 16;
    constexpr int Gap = 4;
    constexpr int CellMargins = 6;
    // At the starting width of 387 the list gets 387 - 152 - 4 - 16 - 1 = 214 pixels, and the
    // scroll bar moves to x 370, ending one pixel short of the pane's edge.
    const int listWidth = width() - ListLeft - Gap - ScrollWidth - 1;
    m_grid->resize(listWidth, m_grid->height());
    m_scroll->move(ListLeft + listWidth + Gap, m_scroll->y());
    const int inside = listWidth - 2 * m_grid->frameWidth();
    // Each round applies its font and widths before testing them, so if no size fits the list
    // stays at 10 pixels and fitCaption narrows the names that are still too long. With a 1 pixel
    // frame, 212 pixels inside less 30 and 18 leave 164 for the names.
    for (int pixels = 12; pixels >= 10; --pixels) {
        const QFont font = rev_Module::systemFont(pixels);
        const QFontMetrics metrics(font);
        // The numbers keep their 30 pixels, which their own drawing needs at least.
        const int numbers =
            std::max(30, metrics.horizontalAdvance(QStringLiteral("000")) + CellMargins);
        const int names = inside - numbers - m_grid->columnWidth(1);
        int longest = 0;
        for (int row = 0; row < m_grid->rowCount(); ++row)
            if (const QTableWidgetItem *item = m_grid->item(row, 2))
                longest = std::max(longest, metrics.horizontalAdvance(item->text()));
        m_grid->setFont(font);
        m_grid->setColumnWidth(0, numbers);
        m_grid->setColumnWidth(2, names);
        if (longest + CellMargins <= names)
            break;
    }
    // Captions are fitted to the font just chosen: one fitted to an earlier, larger font would
    // keep it and stand out among the other rows.
    const bool filling = m_filling;
    m_filling = true;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (QTableWidgetItem *caption = m_grid->item(row, 2)) {
            caption->setData(Qt::FontRole, QVariant());
            fitCaption(*caption);
        }
    m_filling = filling;
}

// Rebuilds all rows with empty ticks, whatever the engine's bytes say; LoadPref has to follow
// where those bytes are to be shown.
void GenFilters_cont::SetParGrid()
{
    m_filling = true;
    m_grid->setRowCount(0);
    // GenPar_Count is the index of the last row, not the number of rows: 124 gives 125 rows. The
    // loops over the engine's tables therefore run up to and including it.
    const auto rows = static_cast<int>(m_engine->GenPar_Count + 1);
    m_grid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // Row 7 is shown as "007".
        auto *number =
            new QTableWidgetItem(QString::number(row).rightJustified(3, QLatin1Char('0')));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row, 0, number);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(Qt::Unchecked);
        m_grid->setItem(row, 1, tick);
        auto *caption = new QTableWidgetItem(
            QString::fromStdString(m_engine->GenPar_Desc[static_cast<std::size_t>(row)]));
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_grid->setItem(row, 2, caption);
    }
    m_filling = false;
    fitNameColumn();
}

void GenFilters_cont::fitCaption(QTableWidgetItem &caption) const
{
    // The list shows only part of the caption column: a caption wider than that part is
    // narrowed (not cut), so "FILTER DRIVE<>FEEDBACK" and its like read whole.
    constexpr int cellMargins = 6;
    // The result matches the test in fitNameColumn: 214 - 2 - 30 - 18 - 6 = 158, the same as a
    // names column of 164 less its margins. The column widths have to be set before this is
    // called.
    const int shown = m_grid->width() - 2 * m_grid->frameWidth() - m_grid->columnWidth(0) -
                      m_grid->columnWidth(1) - cellMargins;
    const QFont font = m_grid->font();
    const QFont fitted = rev_Module::fittedFont(font, caption.text(), shown);
    if (fitted != font)
        caption.setFont(fitted);
}

// Changes only the picture of a row, never its byte. The guard stops the change from coming back
// through PPGrid_CellAction, and restoring the old flag lets this run inside other guarded code.
void GenFilters_cont::setTick(int row, bool on)
{
    QTableWidgetItem *tick = m_grid->item(row, 1);
    if (!tick)
        return;
    const bool filling = m_filling;
    m_filling = true;
    tick->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    m_filling = filling;
}

// Lets a click on the number or the name toggle the row too. Column 1 is left out because its
// check box already reports through itemChanged; handling it here as well would toggle the row a
// second time.
bool GenFilters_cont::PPGrid_CellClick(int row, int column)
{
    if (row < 0 || column == 1 || row > m_engine->GenPar_Count)
        return false;
    // The byte is written straight into the table: the tick follows, no Changed.
    auto &byte = m_engine->GF_FILTER[static_cast<std::size_t>(row)];
    byte = byte == 0 ? 1 : 0;
    setTick(row, byte != 0);
    return false;
}

// Carries a tick made by the user into the engine. Nothing is stored or signalled while GONOT is
// raised.
void GenFilters_cont::PPGrid_CellAction(int row, int column)
{
    if (row < 0 || column != 1 || Declarations::GONOT)
        return;
    m_engine->set_ParFilter(row, m_grid->item(row, 1)->checkState() == Qt::Checked);
    emit Changed();
}

void GenFilters_cont::PPGrid_Click()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row > m_engine->GenPar_Count)
        return;
    auto &byte = m_engine->GF_FILTER[static_cast<std::size_t>(row)];
    byte = byte == 0 ? 1 : 0;
}

// The lamp has already taken its new state when this runs, so its Value is what the group is set
// to. One Changed covers the whole group.
void GenFilters_cont::EXCLF_Clicked(LedCheckClass &lamp, std::int64_t index)
{
    ExcludeParameters(index, lamp.GroupType, lamp.Value);
    emit Changed();
}

void GenFilters_cont::ExcludeParameters(std::int64_t lamp, std::int64_t group, bool on)
{
    m_engine->set_ButFilter(lamp, on);
    // Walks all rows, since a group's rows need not lie together. The byte goes through
    // set_ParFilter and the tick through the guarded setTick, so no row raises a Changed of its
    // own; the caller signals if it wants to.
    for (std::int64_t row = 0; row <= m_engine->GenPar_Count; ++row)
        if (m_engine->GenPar_Group[static_cast<std::size_t>(row)] == group) {
            m_engine->set_ParFilter(row, on);
            setTick(static_cast<int>(row), on);
        }
    // A lamp switched from code shows its state too.
    if (LedCheckClass *led = EXCLF(lamp); led && led->Value != on)
        led->SetValue(on);
}

void GenFilters_cont::LoadPref()
{
    for (std::int64_t row = 0; row <= m_engine->GenPar_Count; ++row)
        setTick(static_cast<int>(row), m_engine->GF_FILTER[static_cast<std::size_t>(row)] != 0);
    for (auto &[index, lamp] : m_lamps) {
        // The byte table is indexed by lamp number, so it has to reach index 100 for the name
        // lamp. Value is set directly, without SetValue, and the lamp then needs its own repaint.
        lamp->Value = m_engine->GF_BUTSET[static_cast<std::size_t>(index)] != 0;
        lamp->update();
    }
}

void GenFilters_cont::Reset()
{
    ResetBut_Changed();
}

void GenFilters_cont::ResetBut_Changed()
{
    // Bounded by the grid as well as the engine, in case the two hold different numbers of rows.
    for (int row = 0; row < m_grid->rowCount() && row <= m_engine->GenPar_Count; ++row) {
        m_engine->GF_FILTER[static_cast<std::size_t>(row)] = 0;
        setTick(row, false);
    }
    // GONOT is raised while the lamps are switched and then put back to what it was, so a reset
    // made inside a busy section does not end that section early. Changed follows only after that,
    // when listeners see the flag in its former state.
    const bool busy = Declarations::GONOT;
    Declarations::GONOT = true;
    for (auto &[index, lamp] : m_lamps) {
        lamp->SetValue(false);
        m_engine->GF_BUTSET[static_cast<std::size_t>(index)] = 0;
    }
    Declarations::GONOT = busy;
    emit Changed();
}

void GenFilters_cont::BUT_ADD_Changed()
{
    // Without an edit program there is nothing to add, and the click does nothing.
    if (Declaration_Module::EVL_EDIT)
        AddToWin::instance().AddToLib(*Declaration_Module::EVL_EDIT);
}

void GenFilters_cont::BUT_WRITE_Changed()
{
    KVL_MIDI_Module::req_DUMP_toWRITE();
}

// With 18 pixel rows and a 1 pixel frame, 288 available pixels hold (288 - 2) / 18 = 15 rows,
// giving a height of 15 * 18 + 2 = 272. The lower bound of 1 on the row height keeps the division
// from failing.
int GenFilters_cont::wholeRowsHeight(int available) const
{
    // The list ends on a whole row: its height is as many rows as fit, plus its frame.
    const int frame = 2 * m_grid->frameWidth();
    const int row = std::max(1, m_grid->verticalHeader()->defaultSectionSize());
    const int rows = (available - frame) / row;
    return rows > 0 ? rows * row + frame : 0;
}

void GenFilters_cont::ResizeMe(std::int64_t height)
{
    if (height < 10)
        return;
    resize(width(), static_cast<int>(height));
    // Measured from the list's top: a pane 555 high leaves 555 - 57 - 10 = 488 pixels, which is
    // exactly 27 rows of 18 plus a 1 pixel frame on both sides.
    const int available = this->height() - m_grid->y() - 10;
    if (available < 10)
        return;
    if (const int whole = wholeRowsHeight(available); whole > 0)
        m_grid->resize(m_grid->width(), whole);
    // Comes after the new height is set, since how many rows are in sight has changed.
    m_scroll->SetMax();
}

void GenFilters_cont::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the width matters to the columns and the font; a change of height alone, as ResizeMe
    // makes, skips the refit. The refit resizes the list and not the pane, so it cannot call
    // itself again.
    if (event->oldSize().width() != width())
        fitNameColumn();
}

void GenFilters_cont::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_opened)
        Event_Open();
}

void GenFilters_cont::Event_Open()
{
    // Set before OpenMe is raised, so a listener that hides and shows the pane again does not open
    // it twice.
    m_opened = true;
    emit OpenMe();
    m_scroll->SetMax();
    GeneratorGround::apply(*this);
}

void GenFilters_cont::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Event_Paint(p);
}

void GenFilters_cont::Event_Paint(QPainter &g)
{
    g.setPen(Qt::white);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(11);
    font.setBold(true);
    g.setFont(font);
    const int top = m_grid->y();
    const int left = m_grid->x();
    g.drawText(QPoint(6, top - 20), QStringLiteral("Exclude Program Parameters:"));
    font.setBold(false);
    g.setFont(font);
    g.drawText(QPoint(left + 8, top - 5), QStringLiteral("No."));
    g.drawText(QPoint(left + 40, top - 5), QStringLiteral("E"));
    g.drawText(QPoint(left + 70, top - 5), QStringLiteral("Parameters"));
    // All lamps share one left edge, so lamp 1 stands for the column: 2 + 23 puts the labels at x
    // 25. The lamps are used without a null check because CreateControls made one for each entry
    // of the table.
    const int x = EXCLF(1)->x() + 23;
    for (const LampDef &def : Lamps) {
        const LedCheckClass *lamp = EXCLF(def.lamp);
        const QString label = def.group == Q_6_Control_Module::NameGroup
                                  ? QStringLiteral("PROGRAM NAME")
                                  : QString::fromStdString(Q_6_Control_Module::GrpName(def.group));
        // The point is the text's baseline: a lamp at y 57 gets its label at 69, the last pixel
        // row of its 13.
        g.drawText(QPoint(x, lamp->y() + 12), label);
    }
}

bool GenFilters_cont::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll bar shows the list's position from before the wheel moves it.
    if (watched == m_grid->viewport() && event->type() == QEvent::Wheel)
        m_scroll->SetPosition(m_grid->rowAt(0));
    // A handled key is consumed; otherwise the table would move the selection a second time.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        moveByKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool GenFilters_cont::moveByKey(int key)
{
    // The table's own Home and End go along the row, not to the list's ends, and its moves
    // leave the drawn scroll bar where it was: the list moves here as the program lists do.
    const QModelIndexList chosen = m_grid->selectionModel()->selectedRows();
    // With nothing selected the start is -1, and rowForKey decides where the key leads.
    const int current = chosen.isEmpty() ? -1 : chosen.first().row();
    const int pitch = std::max(1, m_grid->verticalHeader()->defaultSectionSize());
    // A page is the number of whole rows in sight: a viewport 270 high with 18 pixel rows gives
    // 15.
    const auto row = ListNavigation::rowForKey(key, current, m_grid->rowCount(),
                                               m_grid->viewport()->height() / pitch);
    if (!row)
        return false;
    const int column = std::max(0, m_grid->currentColumn());
    // Selects the whole row because of the grid's selection behaviour. It raises no cellClicked,
    // so moving by key toggles no exclusion.
    m_grid->setCurrentCell(*row, column);
    m_grid->scrollTo(m_grid->model()->index(*row, column));
    // The thumb follows the first row in sight; with the last row in sight it stands at the
    // bottom, as after a press on the bar's far end.
    const QScrollBar *own = m_grid->verticalScrollBar();
    // With 125 rows and 15 in sight the table's own bar ends at 110; from there the drawn bar is
    // sent to its Max instead of to 110.
    m_scroll->SetPosition(own->value() >= own->maximum() ? m_scroll->Max : own->value());
    return true;
}

void GenFilters_cont::readSettings(std::int64_t instance, PadControl &pad)
{
    if (m_engine->Pref_Loaded)
        return;
    if (m_engine->File_Load_Instance(instance)) {
        LoadPref();
        pad.LoadPad(m_engine->GF_PADSET);
    }
    // Set even when nothing could be loaded, so that a view without stored settings can still save
    // its first ones.
    m_engine->Pref_Loaded = true;
}

void GenFilters_cont::writeSettings(std::int64_t instance, const PadControl &pad)
{
    // Before the read, the tables do not yet hold the stored settings, and saving them would
    // overwrite those on disk.
    if (!m_engine->Pref_Loaded)
        return;
    // The pad keeps its own axes, so they are copied into the engine just before it saves.
    m_engine->GF_PADSET = pad.SavePad();
    const std::string failure = m_engine->File_Save_Instance(instance);
    // An empty text means success. The flag is updated on each save, so a later one that works
    // clears it, and it is set before the user is told.
    m_settingsUnsaved = !failure.empty();
    if (!failure.empty())
        platform::tellUser(failure);
}
