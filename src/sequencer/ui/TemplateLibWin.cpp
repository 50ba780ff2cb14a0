/*
 * Runs the window that lists the templates of one kind, sequencer or filter, over the collection
 * Templates_Module holds for that kind. Button signals lead to the handlers here, which change the
 * list through the grid's Temp_ methods and then read it back from Templates_Module by m_kind. The
 * grid's Row is the one selection that editing, sending and auto-sending share. The constructor
 * leaves the grid hidden; Event_Open must follow to fill the load menu, read the library and show
 * the grid. Each resize then fits the grid to whole rows and moves SEND along with it.
 */
#include "sequencer/ui/TemplateLibWin.h"

#include "banks/NewLibrary_Module.h"
#include "controls/UlKBut.h"
#include "controls/rev_Module.h"
#include "files/FileHooks.h"
#include "files/Files_Module.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "model/Declaration_Module.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/Additions_Module_Windows.h"
#include "platform/gui/ToolWindowKeys.h"
#include "sequencer/ui/FltGridCont.h"
#include "sequencer/ui/Flt_Lib_Win.h"
#include "sequencer/ui/SeqGridCont.h"
#include "sequencer/ui/Seq_Lib_Win.h"
#include "sequencer/ui/TemplateGridCont.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int ButtonWidth = 78;
constexpr int ButtonHeight = 18;
constexpr int GridLeft = 6;
constexpr int GridTop = 32;
constexpr int TemplateGridWidth = 321;
constexpr int TemplateGridHeight = 244;
// 32 + 244 - 18 = 258 puts the bottom of SEND level with the bottom of the grid, the same rule
// ResizeMe applies after a resize.
constexpr int SendTop = 258;
constexpr int SendWidth = 63;
constexpr std::int64_t FaceStyle = 202;
// Positions in the LOAD menu count separators too: 0 is the file entry, 1 the separator, 2 to 6
// the user banks and 7 to 11 the factory banks. They must follow the order in which Event_Open
// adds the entries.
constexpr int FirstBankEntry = 2;
constexpr int LastBankEntry = 11;
// The Auto Send box's caption, drawn right of the box.
constexpr int AutoCaptionLeft = 20;
// Used both to measure the caption for the minimum width and to paint it, so the two stay in
// agreement.
constexpr int AutoCaptionSize = 11;
constexpr int AutoCaptionMargin = 6;
const QString AutoCaption = QStringLiteral("Auto Send");

} // namespace

TemplateLibWin::TemplateLibWin(Templates_Module::Kind kind, const Layout &layout,
                               TemplateGridCont *grid, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , m_kind(kind)
{
    setWindowTitle(QString::fromUtf8(layout.title));
    // The window is not visible yet, so Qt holds the resize event back until just before the first
    // showing. ResizeMe therefore does not run here, where m_grid and m_send are still null.
    resize(layout.width, 314);
    setMinimumSize(414, 100);
    setMaximumSize(32000, 32000);
    setFocusPolicy(Qt::StrongFocus);

    m_add = makeButton(layout.addLeft, 2, ButtonWidth, QString::fromUtf8(layout.addTooltip));
    m_load = makeButton(layout.loadLeft, 2, ButtonWidth, QStringLiteral("Load to Templates"));
    m_save = makeButton(layout.saveLeft, 2, ButtonWidth, QStringLiteral("Save Templates"));
    m_edit = makeButton(layout.editLeft, 2, ButtonWidth, QString());
    // The subclass makes the grid and hands it over; setting the parent gives it to this window,
    // which deletes it with its other children.
    m_grid = grid;
    m_grid->setParent(this);
    m_grid->setGeometry(GridLeft, GridTop, TemplateGridWidth, TemplateGridHeight);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->hide();
    m_grid->Event_Open();
    m_send = makeButton(layout.sendLeft, SendTop, SendWidth, QString());
    m_auto = new QCheckBox(this);
    m_auto->setGeometry(layout.autoLeft, 4, 15, 15);
    m_auto->setFocusPolicy(Qt::NoFocus);
    // Never so narrow that the Auto Send box or its caption lies beyond the right edge.
    const int autoEnd =
        layout.autoLeft + AutoCaptionLeft +
        QFontMetrics(rev_Module::systemFont(AutoCaptionSize)).horizontalAdvance(AutoCaption) +
        AutoCaptionMargin;
    // Raises the 414 set above only when a layout places the box far enough right, and never
    // lowers it.
    setMinimumWidth(std::max(minimumWidth(), autoEnd));

    m_add->SetMe(QStringLiteral("ADD"), UlKBut::OwnCommand, FaceStyle);
    m_save->SetMe(QStringLiteral("SAVE"), UlKBut::OwnCommand, FaceStyle);
    m_send->SetMe(QStringLiteral("SEND"), UlKBut::OwnCommand, FaceStyle);
    m_edit->SetMe(QStringLiteral("EDIT"), UlKBut::OwnCommand, FaceStyle);
    // The position in this list is the index ButEdit_PopMenu receives. Separators count, so Delete
    // is 3 and Clear All is 5; moving an entry means changing the cases there.
    for (const char *entry : {"Copy", "Paste", "-", "Delete", "-", "Clear All"})
        m_edit->AddMenuItem(QString::fromUtf8(entry), false, true);
    m_load->SetMe(QStringLiteral("LOAD FROM..."), UlKBut::OwnCommand, FaceStyle);
    // The longest caption of the row: one size smaller, so it fits the 78-pixel face whole.
    m_load->FontSize = 10;

    connect(m_add, &UlKBut::Changed, this, &TemplateLibWin::ButAdd_Changed);
    connect(m_load, &UlKBut::PopMenu, this, &TemplateLibWin::ButLoad_PopMenu);
    connect(m_save, &UlKBut::Changed, this, &TemplateLibWin::ButSave_Changed);
    connect(m_edit, &UlKBut::PopMenu, this, &TemplateLibWin::ButEdit_PopMenu);
    connect(m_send, &UlKBut::Changed, this, &TemplateLibWin::ButSend_Changed);
    connect(m_auto, &QCheckBox::clicked, this, &TemplateLibWin::CheckAuto_Action);
    connect(m_grid, &TemplateGridCont::ValueChanged, this, &TemplateLibWin::Grid_ValueChanged);
    // The grid pulls its cell texts through this callback, so they come from the collection as it
    // stands at the time of asking.
    m_grid->GetCaption.set(
        [this](std::int64_t row, std::int64_t column) { return Grid_GetCaption(row, column); });
}

// Each handler looks its window up when a record arrives, not when the hook is set, so installing
// the hooks does not itself make a window.
void TemplateLibWin::installHooks()
{
    files::fileHooks().SeqTemp_Add.set([](const platform::ByteBuffer &record) {
        SeqGridCont *grid = Seq_Lib_Win::instance().SeqGrid();
        grid->SeqTemp_Add(record);
        grid->setVisible();
    });
    files::fileHooks().FltTemp_Add.set([](const platform::ByteBuffer &record) {
        FltGridCont *grid = Flt_Lib_Win::instance().FltGrid();
        grid->FltTemp_Add(record);
        grid->setVisible();
    });
}

UlKBut *TemplateLibWin::makeButton(int left, int top, int width, const QString &tooltip)
{
    auto *button = new UlKBut(this);
    button->setBounds(left, top, width, ButtonHeight);
    button->setToolTip(tooltip);
    // Clicking a button must not take the keyboard focus from the window, whose keyPressEvent
    // plays notes and handles Escape.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Kept out of the base constructor because addLoadEntries is virtual: called from there, it would
// reach the empty base version instead of the subclass's.
void TemplateLibWin::Event_Open()
{
    m_load->AddMenuItem(QStringLiteral("From File..."), false, true);
    m_load->AddMenuItem(QStringLiteral("-"), false, true);
    for (int bank = 1; bank <= 5; ++bank)
        m_load->AddMenuItem(QStringLiteral("From User Bank%1").arg(bank), false, true);
    for (int bank = 6; bank <= 10; ++bank)
        m_load->AddMenuItem(QStringLiteral("From Factory Bank%1").arg(bank), false, true);
    // Comes after the bank entries, so the first entry a subclass adds has index 12 and the fixed
    // indices before it do not shift.
    addLoadEntries(*m_load);
    PreLoad_Lib();
    m_grid->setVisible();
}

void TemplateLibWin::addLoadEntries(UlKBut &) {}

// Receives, unchanged, the menu indices ButLoad_PopMenu does not handle itself; the base has no
// entries of its own to act on.
void TemplateLibWin::loadEntry(std::int64_t) {}

bool TemplateLibWin::selectionValid() const
{
    // Row may lie outside the list, for example when the list is empty, so it is checked against
    // the current count: with three templates only 0 to 2 pass. isVisibleTo asks whether the grid
    // itself is hidden, and does not fail merely because the whole window is.
    const std::int64_t row = m_grid->Row;
    return m_grid->isVisibleTo(this) && Templates_Module::count(m_kind) > 0 && row >= 0 &&
           row < Templates_Module::count(m_kind);
}

// ---- commands

void TemplateLibWin::ButAdd_Changed()
{
    // Without an edit program nothing is added.
    if (const ULK_Program *edit = Declaration_Module::EVL_EDIT.get())
        m_grid->Temp_Add(edit->Data);
    m_grid->setVisible();
}

void TemplateLibWin::ButLoad_PopMenu(std::int64_t index)
{
    if (index >= FirstBankEntry && index <= LastBankEntry) {
        // Turns the menu position into a zero-based bank: index 2, "From User Bank1", gives bank
        // 0, and index 7, "From Factory Bank6", gives bank 5.
        const auto bank = static_cast<int>(index - FirstBankEntry);
        // Adds the bank's programs in slot order and passes over empty slots, so a partly filled
        // bank gives fewer than 100 templates.
        for (int slot = 0; slot < 100; ++slot)
            if (Declaration_Module::X_PROG.has(bank, slot))
                m_grid->Temp_Add(Declaration_Module::X_PROG(bank, slot).Data);
    } else if (index == 0) {
        // The kind chooses the file type; the readers of template files add their records through
        // the handlers set in installHooks.
        Files_Module::F_LOAD(m_kind == Templates_Module::Kind::Sequencer
                                 ? Files_Module::KindSequencerTemplates
                                 : Files_Module::KindFilterTemplates,
                             "", 0, 0);
    } else {
        loadEntry(index);
    }
    m_grid->setVisible();
}

void TemplateLibWin::ButSave_Changed()
{
    Files_Module::F_SAVE(m_kind == Templates_Module::Kind::Sequencer
                             ? Files_Module::KindSequencerTemplates
                             : Files_Module::KindFilterTemplates,
                         "", 0, "");
}

// Commands that do nothing, such as a refused question or an empty buffer, return at once; those
// that ran break out of the switch to reach the grid's setVisible at the end.
void TemplateLibWin::ButEdit_PopMenu(std::int64_t index)
{
    const std::int64_t row = m_grid->Row;
    const bool sequencer = m_kind == Templates_Module::Kind::Sequencer;
    // Each kind has a copy buffer of its own, so Paste never brings a copied filter template into
    // the sequencer list or the reverse.
    auto &buffer = sequencer ? Declaration_Module::SEQ_COPY : Declaration_Module::FLT_COPY;
    switch (index) {
    case 0:
        if (!selectionValid())
            return;
        {
            // The index is in range because selectionValid has just checked the same Row.
            const ULK_Program &chosen =
                Templates_Module::collection(m_kind)[static_cast<std::size_t>(row)];
            if (sequencer)
                chosen.Copy_Sequencer_Data();
            else
                chosen.Copy_Flt_Data();
        }
        break;
    case 1:
        // Nothing of this kind has been copied yet.
        if (!buffer)
            return;
        m_grid->Temp_Add(buffer->Data);
        break;
    case 3:
        // A deleted template cannot be had back: ask first.
        if (row < 0 || row >= Templates_Module::count(m_kind) ||
            !platform::askUserYesNoDefaultNo(DeleteQuestion))
            return;
        // Takes no row: the grid works from its own selection, which is why Row is checked before
        // the question is asked.
        m_grid->Temp_Delete();
        break;
    case 5:
        // An empty list is left alone without asking.
        if (Templates_Module::count(m_kind) == 0 ||
            !platform::askUserYesNoDefaultNo(ClearAllQuestion))
            return;
        m_grid->Temp_Reset();
        break;
    default:
        return;
    }
    m_grid->setVisible();
}

QString TemplateLibWin::Grid_GetCaption(std::int64_t row, std::int64_t column) const
{
    auto &templates = Templates_Module::collection(m_kind);
    // A row beyond the list, as when the grid has more rows than templates, gets an empty text
    // instead of an access past the end.
    if (row < 0 || static_cast<std::size_t>(row) >= templates.size())
        return {};
    ULK_Program &program = templates[static_cast<std::size_t>(row)];
    switch (column) {
    case 0:
        // Rows count from 0 but are shown from 1.
        return QString::number(row + 1);
    case 1:
        return QString::fromStdString(NewLibrary_Module::Display_Name(program.Name()));
    case 2:
        // Going through c_str() ends the text at the first zero byte, so zero padding in the
        // category is not shown.
        return QString::fromLatin1(program.Category().c_str());
    default:
        return {};
    }
}

void TemplateLibWin::Grid_ValueChanged(std::int64_t)
{
    // The row in the signal is not used; Send_Template reads the grid's Row itself and does
    // nothing when no template is there.
    if (AutoSend)
        Send_Template();
}

void TemplateLibWin::ButSend_Changed()
{
    Send_Template();
}

void TemplateLibWin::Send_Template()
{
    if (!selectionValid())
        return;
    Templates_Module::Send_Template(m_kind, m_grid->Row);
}

void TemplateLibWin::CheckAuto_Action()
{
    // Flips the flag instead of reading the box. Both start off and a click flips both, so they
    // agree as long as neither is changed alone; setChecked does not emit clicked and would leave
    // the flag behind.
    AutoSend = !AutoSend;
    // SEND is hidden while choosing a row already sends it.
    m_send->setVisible(!AutoSend);
}

// ---- library file

void TemplateLibWin::PreLoad_Lib()
{
    Templates_Module::PreLoad_Lib(
        m_kind, [this](const platform::ByteBuffer &record) { m_grid->Temp_Add(record); });
}

void TemplateLibWin::PreSave_Lib()
{
    Templates_Module::PreSave_Lib(m_kind);
}

// ---- window behaviour

void TemplateLibWin::ResizeMe()
{
    m_grid->hide();
    // At least 1, so the division below cannot be by zero.
    const std::int64_t rowHeight = std::max<std::int64_t>(m_grid->RowHeight, 1);
    // The cast drops the fraction, leaving whole rows only. With a window height of 314, the grid
    // at 32 and rows of, say, 20 pixels, 282 / 20 gives 14 rows and a grid 280 high.
    const auto rows = static_cast<std::int64_t>(static_cast<double>(height() - m_grid->y()) /
                                                static_cast<double>(rowHeight));
    m_grid->resize(m_grid->width(), static_cast<int>(rows * rowHeight));
    m_grid->setVisible();
    // Keeps the bottom of SEND on the grid's new bottom edge: 32 + 280 - 18 = 294 in the same
    // example.
    m_send->move(m_send->x(), m_grid->y() + m_grid->height() - m_send->height());
}

void TemplateLibWin::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Additions_Module::FillBackColor(g);
    g.setPen(QColor(0xFF, 0xFF, 0xFF));
    g.setFont(rev_Module::systemFont(AutoCaptionSize));
    // The caption is painted on the window and is not part of the check box, so a click on it does
    // not toggle the box. The 12 leads to the text's baseline, not its top.
    g.drawText(m_auto->x() + AutoCaptionLeft, m_auto->y() + 12, AutoCaption);
}

void TemplateLibWin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeMe();
}

void TemplateLibWin::closeEvent(QCloseEvent *event)
{
    // Closing only hides: the templates, the selection and Auto Send stay for the next showing;
    // the library is written by the quit sequence.
    hide();
    // Ignoring the event tells Qt that the close was refused, so the window is not destroyed.
    event->ignore();
}

void TemplateLibWin::keyPressEvent(QKeyEvent *event)
{
    // Escape hides the window as its close button does; the rest play notes or run shortcuts.
    if (ToolWindowKeys::closeOnEscape(*this, *event))
        return;
    // Tested after Escape, which therefore never reaches the note and shortcut handling. Keys it
    // does not take go on to Qt's default handling.
    if (Key_Piano_Module::isShortcut(VirtualKeyboard::typedKey(*event), true))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TemplateLibWin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Keys typed next go to the window's own handler, not to a control.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setFocus(Qt::ActiveWindowFocusReason);
}
