/*
 * Lists the sequencer's step bytes in a table window, four rows to a track, and edits the selected
 * step through the controls above the table. Popolate and SetParam fill cells through Set_Note and
 * Set_Velocity, which also reload the controls when they touch the selected step. Slider moves and
 * clicks on the flag labels go to Seqen_Module and write no cell themselves. Nogo marks the time
 * in which the controls are being loaded, so that loading is not taken for an edit.
 */
#include "sequencer/ui/DebSeq.h"

#include "controls/rev_Module.h"

#include "midi/CaptionModule.h"
#include "sequencer/Seqen_Module.h"
#include "sequencer/SequencerSteps.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QTableWidget>

#include <algorithm>

using namespace SequencerSteps;

namespace {

// The window deletes itself on close; QPointer then turns null, so instance() builds a new one
// instead of returning a dangling pointer.
QPointer<DebSeq> theInspector;

constexpr int ColumnWidth = 40;
constexpr int RowHeight = 20;
constexpr int GridHeight = 517;

// Picked by i % 4, so the order must match the rows that Set_Note and Set_Velocity fill for a
// track.
const std::array<const char *, 4> captionKinds{"Note %1", "Note %1 hi bit", "Velocity %1",
                                               "Velocity %1 hi bit"};

// Font sizes are given in pixels, as the layout's other measures are.
QFont arial(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

QString debugText(const std::string &s)
{
    return QString::fromStdString(s);
}

QLabel *valueLabel(QWidget *parent, const char *name, int left, int top)
{
    auto *label = new QLabel(QStringLiteral("-"), parent);
    label->setObjectName(name);
    label->setGeometry(left, top, 40, 18);
    label->setFont(arial(14));
    rev_Module::keepLineHeight(*label);
    label->setAlignment(Qt::AlignCenter);
    // The window's paintEvent draws the white box behind the label, so the label must not paint a
    // background over it.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    return label;
}

QSlider *valueSlider(QWidget *parent, const char *name, int left, int minimum, int maximum)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setGeometry(left, 16, 110, 23);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTracking(true); // values arrive while the thumb moves
    slider->setTickPosition(QSlider::NoTicks);
    return slider;
}

} // namespace

DebSeq::DebSeq()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sequencer Note List"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // The grid does not exist yet. Qt holds back the resize event of a hidden widget until it is
    // shown, so resizeEvent does not reach ResizeMe before buildGrid has run.
    resize(855, 597);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setAutoFillBackground(true);
    buildGrid();
    buildCaptions();
    buildReadout();
    ResizeMe();
}

DebSeq *DebSeq::instance()
{
    if (!theInspector)
        theInspector = new DebSeq();
    return theInspector;
}

// Null while there is no window; a caller that must not open one uses this instead of instance().
DebSeq *DebSeq::existing()
{
    return theInspector;
}

void DebSeq::showInspector()
{
    DebSeq *window = instance();
    window->show();
    window->raise();
    window->activateWindow();
    // Runs for a window that was already open too, so showing it again brings all its cells up to
    // date.
    window->Popolate();
}

void DebSeq::buildGrid()
{
    m_seq = new QTableWidget(this);
    m_seq->setObjectName(QStringLiteral("seq"));
    m_seq->setGeometry(GridLeft, GridTop, 831, GridHeight);
    m_seq->setColumnCount(Columns);
    m_seq->setFont(arial(14));
    m_seq->horizontalHeader()->hide();
    m_seq->verticalHeader()->hide();
    m_seq->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_seq->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    m_seq->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The header's own minimum follows the font and could be taller than the 20-pixel rows wanted
    // here.
    m_seq->verticalHeader()->setMinimumSectionSize(RowHeight);
    m_seq->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_seq->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_seq->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_seq->setSelectionMode(QAbstractItemView::SingleSelection);
    m_seq->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_seq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_seq->setTextElideMode(Qt::ElideNone);
    m_seq->setStyleSheet(QStringLiteral("QTableWidget { color: black; gridline-color: #b0b0b0; }"));
    seq_Open();
    connect(m_seq, &QTableWidget::cellClicked, this,
            [this](int row, int column) { seq_CellClick(row, column); });
}

void DebSeq::seq_Open()
{
    m_seq->setRowCount(Rows);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            // Each cell needs an item, because setCell drops the text for a cell without one. The
            // table owns the items once they are set.
            auto *item = new QTableWidgetItem(column == 0 ? QStringLiteral("0") : QString());
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(rowColour(row));
            item->setForeground(Qt::black);
            m_seq->setItem(row, column, item);
        }
    // Row 0 is the heading and counts steps from 1, so column 15 reads 16. Track rows start at row
    // 1 and leave it alone.
    for (int column = 0; column < Columns; ++column)
        m_seq->item(0, column)->setText(QString::number(column + 1));
}

void DebSeq::buildCaptions()
{
    // Caption 5 is kind 1 of track 2, "Note 2 hi bit", and stands beside grid row 6, which is 4 *
    // 2 - 2 in Set_Note.
    for (int i = 0; i < static_cast<int>(m_captions.size()); ++i) {
        auto *label = new QLabel(
            QString::fromLatin1(captionKinds[static_cast<std::size_t>(i % 4)]).arg(i / 4 + 1),
            this);
        label->setObjectName(QStringLiteral("StL"));
        label->setFont(arial(12));
        label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        // Each caption stands beside grid row i + 1.
        label->setGeometry(4, GridTop + RowHeight + RowHeight * i, 100, 18);
        m_captions[static_cast<std::size_t>(i)] = label;
    }
}

void DebSeq::buildReadout()
{
    m_status = new QLabel(QStringLiteral("Note no"), this);
    m_status->setObjectName(QStringLiteral("NStat"));
    m_status->setGeometry(125, 0, 223, 18);
    m_status->setFont(arial(12));
    m_status->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    m_noteName = valueLabel(this, "NoteNo", 120, 20);
    m_noteFlag = valueLabel(this, "NoteHB", 170, 20);
    m_noteSlider = valueSlider(this, "NoteVal", 220, 12, 108);
    m_velocity = valueLabel(this, "NoteVel", 360, 18);
    m_velocityFlag = valueLabel(this, "NoteVelHB", 410, 18);
    m_velocitySlider = valueSlider(this, "NoteVelVal", 460, 0, 127);
    // A QLabel has no click signal, so presses on the two flag labels are caught in eventFilter.
    m_noteFlag->installEventFilter(this);
    m_velocityFlag->installEventFilter(this);
    // Setting the range has already moved the note slider from 0 to 12; connected only now, the
    // handler does not see that move as an edit.
    connect(m_noteSlider, &QSlider::valueChanged, this, [this] { NoteVal_ValueChanged(); });
    connect(m_velocitySlider, &QSlider::valueChanged, this, [this] { NoteVelVal_ValueChanged(); });
}

QColor DebSeq::rowColour(int row)
{
    if (row == 0)
        return QColor(0xF4, 0xF4, 0xF4);
    // Rows 4t - 3 and 4t - 2 are track t's note rows, 4t - 1 and 4t its velocity rows.
    return (row - 1) % 4 < 2 ? QColor(0xE2, 0xEC, 0xEF) : QColor(0xD3, 0xD3, 0xD3);
}

// Takes the whole byte, not the separated bit: 188 gives X, 60 gives a dot.
std::string DebSeq::FlagOn(std::int64_t value)
{
    return value > 127 ? "X" : ".";
}

std::string DebSeq::cellText(int row, int column) const
{
    const QTableWidgetItem *item = m_seq->item(row, column);
    return item ? item->text().toStdString() : std::string();
}

void DebSeq::setCell(int row, int column, const std::string &s)
{
    if (QTableWidgetItem *item = m_seq->item(row, column))
        item->setText(debugText(s));
}

// Goes through 6 * 64 * 2 = 768 bytes. Without a complete edit program they all read as 0, and the
// table shows that.
void DebSeq::Popolate()
{
    for (std::int64_t step = 0; step < Steps; ++step) {
        for (int track = 0; track < Tracks; ++track)
            Set_Note(track + 1, step, editByte(noteByte(track, step)));
        for (int track = 0; track < Tracks; ++track)
            Set_Velocity(track + 1, step, editByte(velocityByte(track, step)));
    }
}

void DebSeq::ResizeMe()
{
    // A window narrower than the grid's left edge leaves no room for it.
    m_seq->resize(std::max(width() - GridLeft, 0), m_seq->height());
}

// The track counts from 1 here, but from 0 in Cur_Note and in the offset functions. For track 2 a
// byte of 188 puts the name of key 60 in row 5 and X in row 6.
void DebSeq::Set_Note(int track, std::int64_t step, std::int64_t byte)
{
    const int column = static_cast<int>(step);
    setCell(4 * track - 3, column, CaptionModule::KeyListCol(static_cast<int>(byte % HighBit)));
    setCell(4 * track - 2, column, FlagOn(byte));
    reloadIfCurrent(track, step);
}

void DebSeq::Set_Velocity(int track, std::int64_t step, std::int64_t byte)
{
    const int column = static_cast<int>(step);
    const std::int64_t velocity = byte % HighBit;
    // Only track 1 shows velocity 0 as a rest; Set_Controls makes the same choice with Cur_Note 0.
    setCell(4 * track - 1, column,
            track == 1 && velocity == 0 ? std::string("Rest") : std::to_string(velocity));
    setCell(4 * track, column, FlagOn(byte));
    reloadIfCurrent(track, step);
}

// Set_Controls reads the edit program, not the byte just written to the cell, so the controls show
// a new byte only if it is stored there first.
void DebSeq::reloadIfCurrent(int track, std::int64_t step)
{
    if (step == Cur_Step && Cur_Note == track - 1)
        Set_Controls(Cur_Note, Cur_Step);
}

// An index outside 137..904 is no step byte and is ignored. Index 404 gives offset 267, so track
// 267 / 128 + 1 = 3 and remainder 11, the note of step 11; a remainder of 75 would be that step's
// velocity.
void DebSeq::SetParam(std::int64_t index, std::int64_t byte)
{
    if (index < FirstNoteByte || index > LastStepByte)
        return;
    const std::int64_t offset = index - FirstNoteByte;
    const int track = static_cast<int>(offset / TrackStride) + 1;
    const std::int64_t within = offset % TrackStride;
    if (within < Steps)
        Set_Note(track, within, byte);
    else
        Set_Velocity(track, within - Steps, byte);
}

// The unnamed first argument has no effect: one caller passes a track, the other a grid row. The
// track comes from Cur_Note, which must be set before the call.
void DebSeq::Set_Controls(std::int64_t, std::int64_t step)
{
    m_status->setText(QStringLiteral("Step %1   Note %2").arg(step + 1).arg(Cur_Note + 1));
    // setValue emits valueChanged before it returns. With Nogo set both slider handlers leave at
    // once; otherwise selecting a step would send its values as edits.
    Nogo = true;
    const std::int64_t n = editByte(noteByte(Cur_Note, step));
    const std::int64_t v = editByte(velocityByte(Cur_Note, step));
    m_noteName->setText(debugText(CaptionModule::KeyListCol(static_cast<int>(n % HighBit))));
    m_noteFlag->setText(debugText(FlagOn(n)));
    // The slider clamps a note outside 12..108 to its nearer end, while the label still names the
    // real note; the clamped value is not stored.
    m_noteSlider->setValue(static_cast<int>(n % HighBit));
    m_velocity->setText(Cur_Note == 0 && v % HighBit == 0 ? QStringLiteral("Rest")
                                                          : QString::number(v % HighBit));
    m_velocityFlag->setText(debugText(FlagOn(v)));
    m_velocitySlider->setValue(static_cast<int>(v % HighBit));
    Nogo = false;
}

void DebSeq::Set_Current(std::int64_t row, std::int64_t column)
{
    Cur_Step = column;
    // Rows 1..4 give track 0, rows 5..8 track 1, and rows 21..24 track 5. A click on the heading
    // row also selects track 0.
    Cur_Note = std::max<std::int64_t>(row - 1, 0) / 4;
    Set_Controls(row, column);
}

void DebSeq::seq_CellClick(int row, int column)
{
    Set_Current(row, column);
}

// Flips the tie bit as the edit program holds it, not as the label shows it: 188 becomes 60.
// eventFilter inverts the false result, so the press goes no further.
bool DebSeq::NoteHB_MouseDown()
{
    const bool tied = editByte(noteByte(Cur_Note, Cur_Step)) >= HighBit;
    Seqen_Module::Change_Note_Number_Flag(Cur_Note, Cur_Step, !tied, true);
    return false;
}

// On track 0 these bits carry the sequence length: clearing the one at step 16 inside the run
// makes step 15 the last.
bool DebSeq::NoteVelHB_MouseDown()
{
    const bool inSequence = editByte(velocityByte(Cur_Note, Cur_Step)) >= HighBit;
    Seqen_Module::Change_Note_Velocity_Flag(Cur_Note, Cur_Step, !inSequence, true);
    return false;
}

// With tracking on, one drag brings many values, and each accepted one goes out as an edit of its
// own.
void DebSeq::NoteVal_ValueChanged()
{
    if (Nogo || m_noteSlider->value() == nNoteVal)
        return;
    nNoteVal = m_noteSlider->value();
    Seqen_Module::Change_Note_Number(Cur_Note, Cur_Step, nNoteVal, true);
}

void DebSeq::NoteVelVal_ValueChanged()
{
    if (Nogo || m_velocitySlider->value() == nVelVal)
        return;
    nVelVal = m_velocitySlider->value();
    Seqen_Module::Change_Note_Velocity(Cur_Note, Cur_Step, nVelVal, true);
}

bool DebSeq::eventFilter(QObject *watched, QEvent *event)
{
    // The button is not checked, so a press of any mouse button flips the flag.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_noteFlag)
            return !NoteHB_MouseDown();
        if (watched == m_velocityFlag)
            return !NoteVelHB_MouseDown();
    }
    return QWidget::eventFilter(watched, event);
}

void DebSeq::paintEvent(QPaintEvent *)
{
    // The four values stand in white, black-framed boxes.
    QPainter g(this);
    const std::array<const QLabel *, 4> boxed{m_noteName, m_noteFlag, m_velocity, m_velocityFlag};
    for (const QLabel *label : boxed)
        g.fillRect(label->geometry(), Qt::white);
    g.setPen(Qt::black);
    g.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so a 40 by
    // 18 box is framed with 39 by 17 to stay inside its white fill.
    for (const QLabel *label : boxed)
        g.drawRect(label->geometry().adjusted(0, 0, -1, -1));
}

void DebSeq::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the grid's width follows the window; its height stays as built.
    ResizeMe();
}
