/*
 * Morphs between two stored programs and sends the step under the slider. Picking a row, changing
 * the filter pane or loading a preset leads to SetPrograms, which copies both programs into the
 * engine, has it build the steps and positions the slider. Slider changes reach SCR_Changed, which
 * limits the sends during a drag, and qSv_Change, which sends one step and takes the undo
 * snapshot. startGesture must run before a new user action so that it gets its own snapshot.
 * SlidTag holds the last value sent, and m_pressed, m_lastSendAt and m_snapshotTaken track the
 * gesture.
 */
#include "generators/morpher/ui/MorpherCont.h"

#include "banks/NewLibrary_Module.h"
#include "controls/LedCheckClass.h"
#include "controls/LscrollClass.h"
#include "controls/UlKBut.h"
#include "editor/ProgramRowPainter.h"
#include "generators/GeneratParClass.h"
#include "generators/morpher/ui/MorphScreenClass.h"
#include "generators/ui/GenFilters_cont.h"
#include "generators/ui/GeneratorGround.h"
#include "generators/ui/PadControl.h"
#include "generators/ui/UlkGridCont.h"
#include "generators/xypad/ui/PadFit.h"
#include "keyboard/Key_Piano_Module.h"
#include "keyboard/ui/VirtualKeyboard.h"
#include "midi/Declarations.h"
#include "midi/ZZZZZ.h"
#include "model/Declaration_Module.h"
#include "model/ULK_Program.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"
#include "platform/gui/Declaration_Module_Windows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <exception>

namespace {

// Turns null by itself when the panel is destroyed, for instance with its parent, so create can
// then build a new one.
QPointer<MorpherCont> theMorpher;

constexpr const char *UndoLabel = "Morph";

} // namespace

MorpherCont::MorpherCont(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Morpher"));
    setMinimumSize(0, 0);
    GeneratorGround::apply(*this);
    // Captions of plain child controls (the pad's "Timed reset") read on the dark background.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    setPalette(colours);
    setFocusPolicy(Qt::ClickFocus);
    createControls();
    m_dragSend.setPeriod(DragSendInterval);
    // Runs when a throttled drag has waited long enough; SCR_Changed shortens the period to the
    // time still left.
    m_dragSend.setAction([this] { qSv_Change(); });
    // The panel's own opening: both lamps lit.
    m_resetM->Value = true;
    m_resetD->Value = true;
    resize(DesignWidth, DesignHeight);
}

MorpherCont::~MorpherCont() = default;

MorpherCont *MorpherCont::current()
{
    return theMorpher;
}

// The place becomes the parent only when a panel is built; a call that finds one ignores it.
MorpherCont &MorpherCont::create(QWidget *place)
{
    if (!theMorpher) {
        theMorpher = new MorpherCont(place);
        theMorpher->hide();
    }
    return *theMorpher;
}

void MorpherCont::createControls()
{
    m_gft = new GenFilters_cont(this);
    m_gft->setObjectName(QStringLiteral("GFT"));
    m_gft->setGeometry(629, 0, 378, 620);
    connect(m_gft, &GenFilters_cont::Changed, this, &MorpherCont::GFT_Changed);
    // The pane's opening leaves the send guard cleared.
    Declarations::GONOT = false;

    m_scr = new LscrollClass(this);
    m_scr->setObjectName(QStringLiteral("SCR"));
    m_scr->setGeometry(172, 150, 280, 16);
    m_scr->Max = 100;
    m_scr->Value = 0;
    m_scr->LargeChange = 10;
    m_scr->Orient = 1;
    m_scr->GetCaption.set([this] { return SCR_GetCaption(); });
    connect(m_scr, &LscrollClass::Changed, this, &MorpherCont::SCR_Changed);
    // This lets eventFilter see press, release and wheel before the slider handles them.
    m_scr->installEventFilter(this);

    createButtons(m_butA, 11, true);
    createButtons(m_butB, 408, false);

    m_prgA = createGrid("PrGA", 10);
    m_prgA->ValueChanged = [this](std::int64_t) { PrGA_ValueChanged(); };
    m_prgB = createGrid("PrGB", 407);
    m_prgB->ValueChanged = [this](std::int64_t) { PrGB_ValueChanged(); };

    m_pad = new PadControl(this);
    m_pad->setObjectName(QStringLiteral("PadC"));
    m_pad->setGeometry(221, 243, 184, 360);
    PadFit::stackInOneColumn(*m_pad, 184);

    m_resetM = new LedCheckClass(this);
    m_resetM->setObjectName(QStringLiteral("ResetMBut"));
    m_resetM->setGeometry(145, 217, 76, 13);
    m_resetM->setToolTip(QStringLiteral("If enabled, selecting preset will reset to 0%"));
    m_resetD = new LedCheckClass(this);
    m_resetD->setObjectName(QStringLiteral("ResetDBut"));
    m_resetD->setGeometry(542, 217, 76, 13);
    m_resetD->setToolTip(QStringLiteral("If enabled, selecting preset will reset to 100%"));

    QLabel **labels[] = {&m_labelT, &m_labelM, &m_labelB};
    const char *names[] = {"mLabelT", "mLabelM", "mLabelB"};
    for (int n = 0; n < 3; ++n) {
        auto *label = new QLabel(QStringLiteral("Morph"), this);
        label->setObjectName(QString::fromLatin1(names[n]));
        label->setGeometry(231, 175 + 20 * n, 163, 16);
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(12);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: rgb(247, 247, 247); background: transparent;"));
        *labels[n] = label;
    }

    m_screen = new MorphScreenClass(this);
    m_screen->setBounds(10, 10, MorphScreenClass::GraphWidth, MorphScreenClass::GraphHeight);
}

UlkGridCont *MorpherCont::createGrid(const char *name, int left)
{
    auto *grid = new UlkGridCont(this);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(left, 242, 210, 222);
    grid->Style = 1;
    grid->GetCaption = [grid](std::int64_t row, std::int64_t column) {
        return PrG_GetCaption(*grid, row, column);
    };
    // Its look now, so the lists work before the panel is first shown.
    grid->Event_Open();
    return grid;
}

// Column 0 gives the number even for an empty slot; the name and category need a stored program. A
// row outside BN or PR gives an empty text.
QString MorpherCont::PrG_GetCaption(const UlkGridCont &grid, std::int64_t row, std::int64_t column)
{
    if (row < 0 || row >= static_cast<std::int64_t>(grid.BN.size()) ||
        row >= static_cast<std::int64_t>(grid.PR.size()))
        return {};
    const std::int64_t bank = grid.BN[static_cast<std::size_t>(row)];
    const std::int64_t program = grid.PR[static_cast<std::size_t>(row)];
    if (column == 0)
        return QString::fromStdString(Declaration_Module::FormatPrg(bank, program));
    if (!Declaration_Module::X_PROG.has(bank, program))
        return {};
    ULK_Program &slot = Declaration_Module::X_PROG(bank, program);
    if (column == 1)
        return ProgramRowPainter::shownName(slot.Name());
    if (column == 2) {
        try {
            return QString::fromStdString(slot.Category());
        } catch (const std::exception &) {
            // No library yet: no category names to give.
            return {};
        }
    }
    return {};
}

// Lays out twelve buttons in rows of five, five and two, 42 pixels apart. With left 11, index 7
// lands at x = 11 + 42 * 2 = 95, y = 192, and index 11 at x = 53, y = 213 with the wider size.
void MorpherCont::createButtons(std::array<UlKBut *, 12> &buttons, int left, bool programA)
{
    for (int index = 0; index < 12; ++index) {
        auto *button = new UlKBut(this);
        button->setObjectName(QString::fromLatin1(programA ? "BUT_A" : "BUT_B"));
        button->Index = index;
        int x = left;
        int y = 171;
        int width = 40;
        if (index < 5) {
            x += 42 * index;
        } else if (index < 10) {
            x += 42 * (index - 5);
            y = 192;
        } else {
            x += 42 * (index - 10);
            y = 213;
            if (index == 11)
                width = programA ? 83 : 82;
        }
        button->setGeometry(x, y, width, 18);
        // A click raises Changed instead of going to the command dispatcher.
        button->SetMe(QString(), UlKBut::OwnCommand, 202);
        if (index < 5)
            button->Caption = QStringLiteral("U - %1").arg(index);
        else if (index < 10)
            button->Caption = QStringLiteral("F - %1").arg(index);
        else
            button->Caption = index == 10 ? QStringLiteral("Arps") : QStringLiteral("By Category");
        connect(button, &UlKBut::Changed, this, [this, index, programA] {
            if (programA)
                BUT_A_Changed(index);
            else
                BUT_B_Changed(index);
        });
        buttons[static_cast<std::size_t>(index)] = button;
    }
}

void MorpherCont::fillFrom(UlkGridCont &grid, int index)
{
    if (index < 10)
        grid.Populate_Bank(index);
    else if (index == 10)
        grid.Populate_Arp();
    else
        grid.Populate_Cat_Menu();
}

void MorpherCont::BUT_A_Changed(int index)
{
    fillFrom(*m_prgA, index);
}

void MorpherCont::BUT_B_Changed(int index)
{
    fillFrom(*m_prgB, index);
}

// With the lamp lit the slider returns to 0; otherwise it keeps its percentage and only the
// programs change.
void MorpherCont::PrGA_ValueChanged()
{
    startGesture();
    SetPrograms(m_resetM->Value ? 0 : m_scr->Value);
}

void MorpherCont::PrGB_ValueChanged()
{
    startGesture();
    SetPrograms(m_resetD->Value ? 100 : m_scr->Value);
}

// A changed filter needs rebuilt steps, and the slider goes back to 0 whatever the lamps say.
void MorpherCont::GFT_Changed()
{
    startGesture();
    SetPrograms(0);
}

QString MorpherCont::SCR_GetCaption() const
{
    return QString::number(m_scr->Value) + QStringLiteral(" %");
}

// Needs a selected row in both grids and a stored program behind each; otherwise labels, engine
// and slider stay as they are. The start value is the slider position to end on.
void MorpherCont::SetPrograms(std::int64_t start)
{
    if (m_prgA->Row < 0 || m_prgB->Row < 0)
        return;
    const auto rowA = static_cast<std::size_t>(m_prgA->Row);
    const auto rowB = static_cast<std::size_t>(m_prgB->Row);
    const std::int64_t bankA = m_prgA->BN[rowA];
    const std::int64_t progA = m_prgA->PR[rowA];
    const std::int64_t bankB = m_prgB->BN[rowB];
    const std::int64_t progB = m_prgB->PR[rowB];
    if (!Declaration_Module::X_PROG.has(bankA, progA) ||
        !Declaration_Module::X_PROG.has(bankB, progB))
        return;
    const ULK_Program &a = Declaration_Module::X_PROG(bankA, progA);
    const ULK_Program &b = Declaration_Module::X_PROG(bankB, progB);
    m_labelT->setText(QString::fromStdString(Declaration_Module::FormatPrg(bankA, progA) + "  " +
                                             NewLibrary_Module::Display_Name_Trimmed(a.Name())));
    m_labelM->setText(QStringLiteral(" to -> "));
    m_labelB->setText(QString::fromStdString(Declaration_Module::FormatPrg(bankB, progB) + "  " +
                                             NewLibrary_Module::Display_Name_Trimmed(b.Name())));

    GeneratParClass &engine = m_gft->GEN_OBJ();
    // Copies: later changes to the store reach the morph only at the next rebuild.
    engine.MOM_G12 = std::make_unique<ULK_Program>();
    engine.MOM_G12->CopyFrom(a);
    engine.DAD_G12 = std::make_unique<ULK_Program>();
    engine.DAD_G12->CopyFrom(b);
    if (!engine.Morph_Function()) {
        // A slot without a complete program: nothing to morph or send.
        return;
    }
    // Forgetting the last sent value makes the positioning below send, also when the slider
    // already stands at start.
    SlidTag = -1;
    m_scr->Value = -1;
    m_scr->SetPosition(start);
}

// Flips one flag between 0 and 1 and rebuilds the steps without sending; an index outside the list
// is ignored.
void MorpherCont::Q_A_Click(std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(UseCurMph.size()))
        return;
    std::int64_t &flag = UseCurMph[static_cast<std::size_t>(index)];
    flag = flag == 0 ? 1 : 0;
    m_gft->GEN_OBJ().Morph_Function();
}

// Sends at once unless the current drag sent something less than DragSendInterval ago. Were the
// interval 50 ms and 20 ms had passed, the timer would fire once after 30 ms. The graph follows
// each change, throttled or not.
void MorpherCont::SCR_Changed()
{
    const bool throttled = m_pressed && m_lastSendAt >= 0 &&
                           platform::Timer::nowMilliseconds() - m_lastSendAt < DragSendInterval;
    if (!throttled) {
        qSv_Change();
    } else if (m_dragSend.mode() == platform::Timer::Mode::Off) {
        // A timer already running is left alone: it reads the slider when it fires and so sends
        // the newest value.
        const auto waited = platform::Timer::nowMilliseconds() - m_lastSendAt;
        m_dragSend.setPeriod(static_cast<int>(DragSendInterval - waited));
        m_dragSend.setMode(platform::Timer::Mode::Single);
    }
    redrawGraph();
}

void MorpherCont::qSv_Change()
{
    m_dragSend.setMode(platform::Timer::Mode::Off);
    const std::int64_t value = m_scr->Value;
    // Equal values are skipped, which lets releaseSlider call this even if the last value already
    // went out.
    if (value == SlidTag)
        return;
    GeneratParClass &engine = m_gft->GEN_OBJ();
    // A value outside the steps, or a step that isn't built, sends nothing, takes no snapshot and
    // leaves SlidTag alone.
    if (value < 0 || value >= GeneratParClass::MorphStepCount ||
        !engine.Morphers[static_cast<std::size_t>(value)])
        return;
    if (!m_snapshotTaken) {
        // The snapshot must come before the send to hold the state from before the gesture; later
        // sends of the same gesture skip it.
        newUpdateModule::undoHistory().Add_Data(UndoLabel);
        m_snapshotTaken = true;
    }
    {
        // The steps a gesture plays belong to its one snapshot.
        const UndoClass::Gesture gesture(newUpdateModule::undoHistory());
        ZZZZZ::Send_Edit_Program(*engine.Morphers[static_cast<std::size_t>(value)], true);
    }
    SlidTag = value;
    m_lastSendAt = platform::Timer::nowMilliseconds();
}

// The engine draws into the display's picture first; repaint then shows it at once instead of
// waiting for the event loop, so the graph keeps up with a drag.
void MorpherCont::redrawGraph()
{
    m_gft->GEN_OBJ().mh_SetGraph(m_screen->PPP, m_scr->Value);
    m_screen->repaint();
}

// Does nothing during a drag, so whatever is sent until the release shares the drag's one
// snapshot.
void MorpherCont::startGesture()
{
    if (!m_pressed)
        m_snapshotTaken = false;
}

// Returns at once when no drag is on, so hideMorpher can call it without checking.
void MorpherCont::releaseSlider()
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // The value the drag ended on goes out now, not after the rest of the interval.
    qSv_Change();
}

// ShowMorpher calls this only until Loaded is set. The engine gets its graph area before
// SetMorphPreset, whose slider move already draws the graph.
void MorpherCont::OpenMe()
{
    Loaded = true;
    // The graph area is the display's rectangle.
    m_gft->GEN_OBJ().mh_InitializeMe(10, 10, MorphScreenClass::GraphWidth,
                                     MorphScreenClass::GraphHeight);
    m_prgA->Populate_Bank(0);
    m_prgB->Populate_Bank(0);
    SetMorphPreset(4, 50, 4, 93, 41, 1);
}

// The values progA and progB serve as row numbers, so they must lie within the lists that
// Populate_Bank makes.
void MorpherCont::SetMorphPreset(std::int64_t bankA, std::int64_t progA, std::int64_t bankB,
                                 std::int64_t progB, std::int64_t percent, std::int64_t padPreset)
{
    startGesture();
    m_prgA->Populate_Bank(bankA);
    m_prgB->Populate_Bank(bankB);
    // Plain stores: a bank list has program p in row p.
    m_prgA->Row = progA;
    m_prgB->Row = progB;
    m_prgA->reDraw(false);
    m_prgB->reDraw(false);
    // One gesture: the snapshot taken before step 0 covers the step at percent too.
    SetPrograms(0);
    // When the slider already stands at percent, as with percent 0, moving it can't be relied on
    // to raise Changed, so send and redraw are called directly.
    if (m_scr->Value == percent) {
        qSv_Change();
        redrawGraph();
    } else {
        m_scr->SetPosition(percent);
    }
    m_pad->Set_Preset(padPreset);
}

void MorpherCont::setBounds(int left, int top, int width, int height)
{
    if (QRect(left, top, width, height) != geometry())
        setGeometry(left, top, width, height);
    setSize();
}

// Stretches both lists down to 10 pixels above the bottom edge and the filter pane to the full
// height. With the lists at y 242, a height of 620 gives 620 - 242 - 10 = 368. A panel too short
// for that leaves the children as they were.
void MorpherCont::setSize()
{
    if (height() < 10)
        return;
    const int room = height() - m_prgA->y() - 10;
    if (room < 10)
        return;
    m_prgA->resize(m_prgA->width(), room);
    m_prgB->resize(m_prgB->width(), room);
    m_gft->resize(m_gft->width(), height());
}

void MorpherCont::ShowMorpher()
{
    if (!Loaded)
        OpenMe();
    // The first steps were made before, the stored exclusions count from the next rebuild on.
    m_gft->readSettings(GeneratParClass::MorpherInstance, *m_pad);
    show();
    setSize();
}

void MorpherCont::saveSettings()
{
    // Hidden, the settings were written as the view was left, unless that write failed.
    if (isHidden() && !m_gft->settingsUnsaved())
        return;
    m_gft->writeSettings(GeneratParClass::MorpherInstance, *m_pad);
}

// Saving comes before hide because saveSettings skips a hidden panel whose settings are already
// written. releaseSlider ends a drag that would otherwise stay marked as pressed.
void MorpherCont::hideMorpher()
{
    saveSettings();
    releaseSlider();
    hide();
}

bool MorpherCont::Event_KeyDown(const std::string &key)
{
    return Key_Piano_Module::isShortcut(key, false);
}

void MorpherCont::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    Declaration_Module::PaintBackground(g, width(), height());
    g.setPen(QColor(0x60, 0x60, 0x60));
    g.setBrush(Qt::NoBrush);
    // The two frames surround the display with matching gaps: the inner one covers x 8 to 618
    // around the picture's 10 to 616. QPainter draws a rectangle outline one pixel beyond its
    // width, hence the - 1.
    g.drawRect(6, 6, 615 - 1, 138 - 1);
    g.drawRect(8, 8, 611 - 1, 134 - 1);
    g.setPen(Qt::white);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(11);
    g.setFont(font);
    for (const LedCheckClass *lamp : {m_resetM, m_resetD})
        g.drawText(lamp->x() + 26, lamp->y() + 10, QStringLiteral("Reset"));
}

void MorpherCont::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setSize();
}

void MorpherCont::keyPressEvent(QKeyEvent *event)
{
    if (Event_KeyDown(VirtualKeyboard::typedKey(*event)))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool MorpherCont::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scr) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // startGesture ignores calls while m_pressed is set, so it is cleared first; a drag
            // whose release never arrived then can't pass on its old snapshot.
            m_pressed = false;
            startGesture();
            m_pressed = true;
            // A value of -1 switches the throttle off for the first change of the drag.
            m_lastSendAt = -1;
            break;
        case QEvent::MouseButtonRelease:
            // A release moves nothing; the value the drag ended on goes out now.
            releaseSlider();
            break;
        case QEvent::Wheel:
            // A wheel turn counts as its own gesture, unless a drag is on.
            startGesture();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
