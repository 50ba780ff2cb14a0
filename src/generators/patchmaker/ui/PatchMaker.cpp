/*
 * Builds up the edit program from stored programs, either as a whole voice or group by group. A
 * selector's Changed leads to GroupPrgA_Changed, which records an undo snapshot, copies the
 * parameters into the edit program and sets a one-shot timer. When that fires, TimerSend_Action
 * sends the edit program and puts locked values back; closing the window runs a waiting send at
 * once. The status texts are drawn into StatPic, which paintEvent copies to the strip. One window
 * exists at a time, reached through instance() or existing().
 */
#include "generators/patchmaker/ui/PatchMaker.h"

#include "banks/Library_Class.h"
#include "banks/NewLibrary_Module.h"
#include "controls/UlKBut.h"
#include "editor/OLEDClass.h"
#include "generators/patchmaker/ui/GroupPrgClass.h"
#include "generators/patchmaker/ui/PM_lock_Class.h"
#include "generators/patchmaker/ui/Single_Class.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/KVL_MIDI_Module.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/Q_6_Control_Module.h"
#include "model/ULK_Program.h"
#include "model/UlKVirCont.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/gui/Pictures.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cctype>

namespace {

// Becomes null by itself when the window is deleted, so instance() then builds a new one instead
// of returning a dead pointer.
QPointer<PatchMaker> thePatchMakerWindow;

constexpr const char *PatchMakerUndoLabel = "Patch Maker";
// The strip's place in the window and its piece of the panel background.
constexpr QRect StripRect(110, 440, 624, 14);

// Pixel positions of a row's selector and of its group label. The label pair of row 0 is not used.
struct Row
{
    int selectorLeft, selectorTop, labelLeft, labelTop;
};

// Row 0 is labelled "Voice" by its own label; rows 1..10 form the left column, 11..19 the
// right one.
constexpr std::array<Row, PatchMaker::Selectors> Rows = {{
    {147, 92, 0, 0},      {148, 177, 6, 177},   {148, 202, 6, 202},   {148, 227, 6, 227},
    {148, 252, 6, 252},   {148, 278, 6, 278},   {148, 304, 6, 304},   {148, 329, 6, 329},
    {148, 354, 6, 354},   {148, 379, 6, 379},   {148, 404, 6, 404},   {545, 177, 413, 177},
    {545, 202, 413, 202}, {545, 227, 413, 227}, {545, 252, 413, 250}, {545, 277, 413, 277},
    {545, 305, 413, 305}, {545, 331, 413, 331}, {545, 356, 413, 356}, {545, 382, 413, 384},
}};

// The order the rows are made in, which is also their tab order.
constexpr std::array<int, PatchMaker::Selectors> CreationOrder = {
    1, 2, 3, 6, 7, 8, 5, 9, 10, 11, 12, 13, 4, 16, 15, 0, 17, 18, 19, 14};

QLabel *label(QWidget *parent, const QString &text, int left, int top, int width, int height)
{
    auto *made = new QLabel(text, parent);
    made->setGeometry(left, top, width, height);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    made->setFont(font);
    made->setStyleSheet(QStringLiteral("color: #E0E0E0; background: transparent;"));
    return made;
}

std::string lowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string shownTrimmedName(const GroupPrgClass &selector)
{
    // A slot the store does not have gives an empty name, and the hint then ends with the number.
    if (!Declaration_Module::X_PROG.has(selector.gBank, selector.gProg))
        return {};
    return NewLibrary_Module::Display_Name_Trimmed(
        Declaration_Module::X_PROG(selector.gBank, selector.gProg).Name());
}

} // namespace

// Makes the window on first use but does not show it; that takes ShowMe. The reference must not be
// kept beyond a close, which deletes the window.
PatchMaker &PatchMaker::instance()
{
    if (!thePatchMakerWindow)
        thePatchMakerWindow = new PatchMaker;
    return *thePatchMakerWindow;
}

// Null when there is no window; unlike instance(), it never makes one.
PatchMaker *PatchMaker::existing()
{
    return thePatchMakerWindow;
}

PatchMaker::PatchMaker()
    : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PatchMaker"));
    setWindowTitle(QStringLiteral("Patch Maker"));
    // Closing ends the window; the next menu command builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ContentWidth, ContentHeight);
    setFocusPolicy(Qt::StrongFocus);
    // Event_Open places and initializes the display and the knobs, so they must have been created
    // before it.
    CreateControls();
    Event_Open();
}

PatchMaker::~PatchMaker() = default;

void PatchMaker::CreateControls()
{
    createRows();
    // The timer gets only its period and action here; a choice in GroupPrgA_Changed sets it
    // running.
    m_timerSend.setPeriod(SendDelay);
    m_timerSend.setAction([this] { TimerSend_Action(); });
    m_hint = label(this, QStringLiteral("Use mouse wheel and pop-up menus to set changes."), 448,
                   33, 324, 28);
    m_hint->setStyleSheet(QStringLiteral("color: #E5E5E5; background: transparent;"));
    m_hint->setObjectName(QStringLiteral("StatH"));

    const struct
    {
        int index;
        const char *caption;
        QRect place;
    } buttons[] = {{1, "WRITE", QRect(578, 3, 80, 18)},
                   {0, "CLOSE", QRect(692, 415, 60, 18)},
                   {2, "ADD TO LIBRARY", QRect(448, 3, 120, 18)}};
    for (const auto &made : buttons) {
        auto *button = new UlKBut(this);
        button->setObjectName(QStringLiteral("ButF"));
        button->Index = made.index;
        button->setGeometry(made.place);
        // A click raises Changed instead of going to the command dispatcher.
        button->SetMe(QString(), UlKBut::OwnCommand, 202);
        button->Caption = QString::fromLatin1(made.caption);
        // The index is captured by value, because the local array is gone by the time a click
        // arrives.
        connect(button, &UlKBut::Changed, this,
                [this, index = made.index] { ButF_Changed(index); });
        // Stored by index, not by position in the list above: WRITE is made first but goes to slot
        // 1.
        m_buttons[static_cast<std::size_t>(made.index)] = button;
    }

    m_oled = new OLEDClass(this);
    m_oled->setObjectName(QStringLiteral("OLED"));
    m_oled->setGeometry(148, 4, 240, 70);
    createKnobs();
}

void PatchMaker::createRows()
{
    m_voiceLabel = label(this, QStringLiteral("Voice"), 42, 92, 70, 20);
    m_voiceLabel->setObjectName(QStringLiteral("STL"));
    QFont bold = m_voiceLabel->font();
    bold.setBold(true);
    bold.setPixelSize(14);
    m_voiceLabel->setFont(bold);
    // The creation order differs from the numbering, so selectors and labels are stored under
    // their index. A selector's place in m_selectors thus equals its GroupType, and the loop in
    // GroupPrgA_Changed relies on slot 0 being the voice.
    for (const int index : CreationOrder) {
        const Row &row = Rows[static_cast<std::size_t>(index)];
        auto *selector = new GroupPrgClass(this);
        selector->setObjectName(QStringLiteral("GroupPrgA"));
        selector->Index = index;
        // Selector 19 stands for group 19, the sequencer's play and record switches.
        selector->GroupType = index;
        selector->move(row.selectorLeft, row.selectorTop);
        connect(selector, &GroupPrgClass::Changed, this,
                [this, selector] { GroupPrgA_Changed(*selector); });
        connect(selector, &GroupPrgClass::MouseEnter, this,
                [this, selector] { GroupPrgA_MouseEnter(*selector); });
        connect(selector, &GroupPrgClass::MouseExit, this,
                [this, selector] { GroupPrgA_MouseExit(*selector); });
        m_selectors[static_cast<std::size_t>(index)] = selector;
        if (index == 0)
            continue;
        QLabel *group = label(this, QString::fromStdString(Q_6_Control_Module::GrpName(index)),
                              row.labelLeft, row.labelTop, 130, 20);
        group->setObjectName(QStringLiteral("GrpLab"));
        m_groupLabels[static_cast<std::size_t>(index)] = group;
    }
}

void PatchMaker::createKnobs()
{
    const auto knob = [this](const char *name, QRect place, bool visible) {
        auto *made = new Single_Class(this);
        made->setObjectName(QString::fromLatin1(name));
        made->setGeometry(place);
        made->setVisible(visible);
        return made;
    };
    const auto lock = [](Single_Class *knobOf, const char *name, const char *tip) {
        // The lock is a child of its knob, so it moves, hides and is deleted with it.
        auto *made = new PM_lock_Class(knobOf);
        made->setObjectName(QString::fromLatin1(name));
        // Puts the 12-pixel lock in the knob's top right corner: a width of 68 gives x = 56. The
        // knob must already have its final geometry.
        made->move(knobOf->width() - 12, 0);
        made->setToolTip(QString::fromLatin1(tip));
        made->setVisible(false);
        return made;
    };
    m_volx = knob("VOLX", QRect(396, 92, 68, 73), false);
    m_volxLock = lock(m_volx, "VOLX_L", "Lock Volume");
    m_arpx = knob("ARPX", QRect(672, 103, 65, 50), false);
    m_arpxLock = lock(m_arpx, "ARPX_L", "Lock Apr On/Off");
    // Laid out above the window's top edge, so it is not seen either.
    m_seq = knob("SEQ", QRect(756, -63, 65, 20), true);
    m_bpmx = knob("BPMX", QRect(592, 92, 68, 73), false);
    m_bpmxLock = lock(m_bpmx, "BPMX_L", "Lock Tempo");
}

void PatchMaker::Event_Open()
{
    // Replaces the position given in CreateControls.
    m_oled->move(96, 10);
    m_oled->ScaleMe(1.0F);
    // The image must exist before drawStatus, which opens a painter on it.
    StatPic = QImage(StripRect.size(), QImage::Format_ARGB32_Premultiplied);
    drawStatus();
    const auto group = [](std::int64_t parameter) {
        return Q_6_Control_Module::ParV(parameter).Group;
    };
    // The first argument is the parameter number, and the second is its group. Numbers 34, 102 and
    // 98 must match the ones read in TimerSend_Action and Event_Activate, or a knob would be given
    // another parameter's value.
    m_volx->InitializeMe(34, group(34), "Prog Volume", 0, 20, 68, 68, 0, 127, 3, 0, 62);
    m_arpx->InitializeMe(102, group(102), "Arpeggiator", 0, 20, 65, 48, 0, 1, 101, 12, 160);
    m_bpmx->InitializeMe(98, group(98), "BPM", 0, 20, 70, 65, 30, 250, 3, 6, 167);
    m_seq->InitializeMe(105, group(105), "Sequencer", 0, 20, 65, 48, 0, 1, 101, 12, 331);
    QPalette colours = palette();
    // The same colour as the base fill in drawStatus, so the strip blends in when the background
    // picture cannot be loaded.
    colours.setColor(QPalette::Window, QColor(0x20, 0x22, 0x23));
    setPalette(colours);
    setAutoFillBackground(true);
}

void PatchMaker::ShowMe()
{
    show();
    raise();
    activateWindow();
}

void PatchMaker::drawStatus()
{
    QPainter g(&StatPic);
    const QPixmap &back = platform::Pictures::get(QStringLiteral("ParGBack.bmp"));
    // The background is drawn anew each time, which also wipes the previous text.
    g.fillRect(StatPic.rect(), QColor(0x20, 0x22, 0x23));
    if (!back.isNull())
        g.drawPixmap(QPoint(0, 0), back, StripRect);
    // An empty caption leaves the bare background; this is how Stat("") clears the strip.
    if (Stat_Caption.empty())
        return;
    QFont font = g.font();
    font.setPixelSize(12);
    g.setFont(font);
    g.setPen(QColor(0xE5, 0xE5, 0xE5));
    g.drawText(2, 10, QString::fromStdString(Stat_Caption));
}

void PatchMaker::Stat(const std::string &text)
{
    Stat_Caption = text;
    drawStatus();
    // Repaints the strip alone; the selectors and knobs are not touched by a new text.
    update(StripRect);
}

// Copies the selected program, or one group of it, into the edit program. Without a usable edit
// program or source slot nothing is copied, recorded or sent, though the selector already shows
// its new choice.
void PatchMaker::GroupPrgA_Changed(GroupPrgClass &selector)
{
    ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
    if (!edit || !edit->OK() || !Declaration_Module::X_PROG.has(selector.gBank, selector.gProg))
        return;
    const ULK_Program &source = Declaration_Module::X_PROG(selector.gBank, selector.gProg);
    if (!source.OK())
        return;
    // One snapshot per choice, before its first change; the group choices a voice choice
    // makes belong to it.
    if (m_choiceDepth == 0)
        newUpdateModule::undoHistory().Add_Data(PatchMakerUndoLabel);
    // SelectItem below raises Changed, which calls this method again before returning. The raised
    // depth tells those nested calls that the snapshot has been taken.
    ++m_choiceDepth;
    if (selector.GroupType == 0) {
        edit->Fun_SetLayer(source);
        // Starts at 1, because selecting selector 0 again would repeat the voice choice without
        // end. Each of the 19 nested calls copies its own group from the same source and brings
        // its selector into line with the voice.
        for (int index = 1; index < Selectors; ++index)
            m_selectors[static_cast<std::size_t>(index)]->SelectItem(selector.gBank,
                                                                     selector.gProg);
        // Written after the loop, since every nested call has put its own group text into the
        // strip.
        Stat("Replace with Voice  form: " + selector.get_BankProg() + " " +
             NewLibrary_Module::Display_Name_Trimmed(source.Name()));
    } else {
        edit->Fun_SetGroup(selector.GroupType, source);
        Stat("Replace " + lowerCase(Q_6_Control_Module::GrpName(selector.GroupType)) +
             " group  with parameters from  " + selector.get_BankProg() + " " +
             NewLibrary_Module::Display_Name_Trimmed(source.Name()));
    }
    --m_choiceDepth;
    // The send is left to the timer, so a voice choice with its 19 group choices does not send 20
    // times. Whatever has been copied by the time it fires goes out together, since the whole edit
    // program is sent.
    m_timerSend.setMode(platform::Timer::Mode::Single);
}

// Tells what a choice here would replace while the pointer is over the selector; nothing is
// changed or sent.
void PatchMaker::GroupPrgA_MouseEnter(GroupPrgClass &selector)
{
    if (selector.GroupType == 0)
        Stat("Replace current Voice with the Voice form: " + selector.get_BankProg() + " " +
             shownTrimmedName(selector));
    else
        Stat("Replace " + lowerCase(Q_6_Control_Module::GrpName(selector.GroupType)) +
             " group with paramers from voice " + selector.get_LayerName() + " " +
             selector.get_BankProg() + " " + shownTrimmedName(selector));
}

void PatchMaker::GroupPrgA_MouseExit(GroupPrgClass &)
{
    // Also clears the message left by a choice made while the pointer was over the selector.
    Stat("");
}

void PatchMaker::TimerSend_Action()
{
    // All three values are read before the send, so that a lock restores what was held before it.
    // If the volume reads 90 here and its lock is on, m_volx is set to 90 after the send, whatever
    // volume the new voice brought.
    const std::int64_t arpeggiator = Q_6_Control_Module::ParV(102).xValue;
    const std::int64_t tempo = Q_6_Control_Module::ParV(98).xValue;
    const std::int64_t volume = Q_6_Control_Module::ParV(34).xValue;
    m_hint->hide();
    if (!Declaration_Module::EVL_EDIT)
        return;
    // The assembled voice going out and the locked values put back belong to the choice's
    // snapshot: one choice, one step.
    const UndoClass::Gesture gesture(newUpdateModule::undoHistory());
    ZZZZZ::Send_Edit_Program(*Declaration_Module::EVL_EDIT, true);
    // The locked values come after the send; set earlier, they could be replaced by those of the
    // voice going out.
    if (m_volxLock->ON())
        m_volx->Par_SetValueNS(0, volume);
    if (m_arpxLock->ON())
        m_arpx->Par_SetValueWS(0, arpeggiator);
    if (m_bpmxLock->ON())
        m_bpmx->Par_SetValueNS(0, tempo);
}

// Carries out a waiting send at once instead of leaving it to the timer. Mode Off is taken to mean
// that no choice is waiting.
void PatchMaker::sendPending()
{
    if (m_timerSend.mode() == platform::Timer::Mode::Off)
        return;
    // Switched off first, so the timer does not send the same choice a second time.
    m_timerSend.setMode(platform::Timer::Mode::Off);
    TimerSend_Action();
}

void PatchMaker::ButF_Changed(int index)
{
    switch (index) {
    case 0:
        // Qt defers the deletion to the event loop, so the button whose click led here still
        // exists when this handler returns.
        close();
        break;
    case 1:
        KVL_MIDI_Module::req_DUMP_toWRITE();
        break;
    case 2: {
        // Adding needs both a usable edit program and a loaded library; without either the click
        // does nothing.
        ULK_Program *edit = Declaration_Module::EVL_EDIT.get();
        if (!edit || !edit->OK() || !NewLibrary_Module::PLIB)
            break;
        // Cat first: a category above 25 becomes 0 in the edit program too.
        const std::int64_t category = edit->Cat();
        platform::ByteBuffer record = edit->Data;
        NewLibrary_Module::PLIB->AddItem(record, category);
        break;
    }
    default:
        break;
    }
}

// Runs whenever the window becomes active and refreshes the display and the knobs, since the
// program may have been changed elsewhere in the meantime. A missing edit program leaves the
// display as it was, but the knobs are still updated.
void PatchMaker::Event_Activate()
{
    if (ULK_Program *edit = Declaration_Module::EVL_EDIT.get(); edit && edit->OK()) {
        QString category;
        try {
            category = QString::fromStdString(edit->Category());
        } catch (const std::exception &) {
            // No library yet: no category name to show.
        }
        m_oled->setLCD(QString::fromStdString(NewLibrary_Module::Display_Name(edit->Name())),
                       category, QString());
    }
    m_volx->Par_SetValueNS(0, Q_6_Control_Module::ParV(34).xValue);
    m_arpx->Par_SetValueNS(0, Q_6_Control_Module::ParV(102).xValue);
    m_bpmx->Par_SetValueNS(0, Q_6_Control_Module::ParV(98).xValue);
    // Takes the focus to the window itself, so that keys reach keyPressEvent.
    setFocus(Qt::ActiveWindowFocusReason);
}

bool PatchMaker::Event_KeyDown(const std::string &key)
{
    // Hands the key to the shared shortcut check; the result tells keyPressEvent whether it was
    // used.
    return Key_Piano_Module::isShortcut(key, true);
}

void PatchMaker::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // Only the strip is painted here; the rest of the background is filled by Qt from the palette
    // set in Event_Open.
    g.drawImage(StripRect.topLeft(), StatPic);
}

void PatchMaker::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt sends this event on losing activation too, and the second test leaves that case out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void PatchMaker::closeEvent(QCloseEvent *event)
{
    // The edit program and the undo history hold the last choice already; the synthesizer and
    // the panel must get it too, however soon the window is closed after it.
    sendPending();
    QWidget::closeEvent(event);
}

void PatchMaker::keyPressEvent(QKeyEvent *event)
{
    // A key that is no shortcut goes on to QWidget, which keeps Qt's normal handling for it.
    if (Event_KeyDown(VirtualKeyboard::typedKey(*event)))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
