/*
 * Lets a mouse position on a square drive synthesizer parameters, up to two assigned to each axis.
 * A press takes the undo snapshot, moves store a limited position, and Pad_Drag has the mapping
 * turn it into parameter changes, either at once or on a timer tick. The assignments live in the
 * current preset of m_presets; the axis buttons show them and change them by menu or wheel. Every
 * change of assignment goes through assign, which keeps preset and caption in step.
 */
#include "generators/ui/PadControl.h"

#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"

#include "controls/LedCheckClass.h"
#include "controls/UlKBut.h"
#include "platform/gui/Pictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

// The square the user drags on: the top-left 170 x 170 pixels of the pad picture with the
// cross-hair at the position last applied.
class PadSquare : public QWidget
{
public:
    explicit PadSquare(PadControl *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setObjectName(QStringLiteral("P_A_D"));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        const QRect square(0, 0, PadControl::PadSide, PadControl::PadSide);
        const QPixmap &back = platform::Pictures::get(QStringLiteral("morphpic.png"));
        if (back.isNull())
            g.fillRect(square, QColor(0x10, 0x18, 0x20));
        else
            g.drawPixmap(square, back, square);
        // Taken from the mapping and not from the pointer, so in timed mode the cross waits for
        // the tick that applies the move.
        const auto x = static_cast<int>(m_owner->m_mapping.Pad_X);
        const auto y = static_cast<int>(m_owner->m_mapping.Pad_Y);
        g.setPen(QColor::fromRgb(0xEEBB51));
        g.drawLine(x, 0, x, PadControl::PadSide);
        g.drawLine(0, y, PadControl::PadSide, y);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_owner->padPress();
        event->accept();
    }
    // With mouse tracking off, Qt sends moves only while a button is held, and keeps sending them
    // when the pointer leaves the square. Coordinates can then be negative or beyond the side, and
    // padMove limits them.
    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_owner->padMove(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_owner->padRelease(); }

private:
    PadControl *m_owner;
};

PadControl::PadControl(QWidget *parent)
    : QWidget(parent)
    , m_presets(std::make_unique<PadPresetClass>())
{
    resize(184, 373);
    setFocusPolicy(Qt::NoFocus);
    const struct
    {
        const char *name;
        int top;
    } axes[] = {{"Pad_X_assign_A", 234},
                {"Pad_X_assign_B", 258},
                {"Pad_Y_assign_A", 288},
                {"Pad_Y_assign_B", 312}};
    // The table's order gives the axis numbers 0 to 3 that assign and rowOf switch on, and the
    // captions in paintEvent follow the same order.
    for (int axis = 0; axis < 4; ++axis) {
        auto *button = new UlKBut(this);
        button->setObjectName(QString::fromLatin1(axes[axis].name));
        button->setBounds(34, axes[axis].top, 140, 18);
        button->SetMe(QString(), UlKBut::OwnCommand, 202);
        m_axisButtons[static_cast<std::size_t>(axis)] = button;
        button->installEventFilter(this);
        connect(button, &UlKBut::OpenMe, button,
                [button] { button->SetMe(button->Caption, UlKBut::OwnCommand, 202); });
        connect(button, &UlKBut::Changed, this, [this, axis] {
            const std::int64_t row = m_presets->GPC->Pad_Pop();
            // A row above 999 leaves the axis as it is. A negative row passes and shows as "NONE".
            if (row <= 999)
                assign(axis, row);
        });
    }
    m_presetButton = new UlKBut(this);
    m_presetButton->setObjectName(QStringLiteral("Presets"));
    m_presetButton->setBounds(14, 201, 160, 18);
    m_presetButton->SetMe(QString(), UlKBut::OwnCommand, 202);
    m_presetButton->installEventFilter(this);
    connect(m_presetButton, &UlKBut::OpenMe, m_presetButton,
            [this] { m_presetButton->SetMe(m_presetButton->Caption, UlKBut::OwnCommand, 202); });
    connect(m_presetButton, &UlKBut::Changed, this,
            [this] { Set_Preset(m_presets->Select_Preset()); });
    m_pad = new PadSquare(this);
    // Centres the square: (184 - 170) / 2 puts it 7 pixels from the left. It relies on the resize
    // at the top of the constructor.
    m_pad->setGeometry((width() - PadSide) / 2, 4, PadSide, PadSide);
    m_timed = new LedCheckClass(this);
    m_timed->setObjectName(QStringLiteral("ResetB"));
    m_timed->setGeometry(34, 342, 121, 13);
    m_timed->setToolTip(QStringLiteral(
        "This option should be enabled if G6 causes a drop in USB communication while "
        "processing commands, specially with the clock set to \"Master Out\". The pad may send "
        "many parameter changes at once."));
#ifndef Q_OS_MACOS
    m_timed->Value = true;
#endif
    // In timed mode the pad is applied at most about ten times a second, with the newest position;
    // positions between two ticks are dropped.
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] { Pad_Drag(m_x, m_y); });
    // Comes last because it writes the captions of the preset button and all four axis buttons.
    Set_Preset(0);
}

PadControl::~PadControl() = default;

std::string PadControl::rowCaption(std::int64_t row) const
{
    const GeneratParClass &engine = *m_presets->GPC;
    // Row -1 is the unassigned axis, which the wheel can reach. GenPar_Count itself still counts
    // as a row with a description.
    if (row < 0 || row > engine.GenPar_Count)
        return "NONE";
    return engine.GenPar_Desc[static_cast<std::size_t>(row)];
}

// Stores the row in the current preset, so the change lasts when another preset is chosen and this
// one is selected again. The caption comes from the row passed in.
void PadControl::assign(int axis, std::int64_t row)
{
    switch (axis) {
    case XA:
        m_presets->set_Pad_XA(row);
        break;
    case XB:
        m_presets->set_Pad_XB(row);
        break;
    case YA:
        m_presets->set_Pad_YA(row);
        break;
    default:
        m_presets->set_Pad_YB(row);
        break;
    }
    m_axisButtons[static_cast<std::size_t>(axis)]->SetCaption(
        QString::fromStdString(rowCaption(row)));
}

std::int64_t PadControl::rowOf(int axis) const
{
    switch (axis) {
    case XA:
        return m_presets->get_Pad_XA();
    case XB:
        return m_presets->get_Pad_XB();
    case YA:
        return m_presets->get_Pad_YA();
    default:
        return m_presets->get_Pad_YB();
    }
}

void PadControl::axisWheel(int axis, int deltaY)
{
    if (deltaY == 0)
        return;
    // Only the direction counts, not the distance. From row 0 a step down gives -1, shown as
    // "NONE", and further steps down stay there.
    const std::int64_t row = rowOf(axis) + (deltaY > 0 ? 1 : -1);
    // The program name's rows after the usable ones are never reached by stepping.
    assign(axis, std::clamp<std::int64_t>(row, -1, m_presets->GPC->GenUsablePar_Count));
}

void PadControl::presetWheel(int deltaY)
{
    if (deltaY == 0)
        return;
    const std::int64_t n = m_presets->curPad() + (deltaY > 0 ? 1 : -1);
    // Set_Preset ignores -1, so stepping back from preset 0 changes nothing. At the upper end the
    // clamp stops at Size(), which Set_Preset accepts as an index.
    Set_Preset(std::clamp<std::int64_t>(n, -1, m_presets->Size()));
}

bool PadControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        // Qt counts a roll away from the user as positive: that steps back.
        const int deltaY = -static_cast<QWheelEvent *>(event)->angleDelta().y();
        if (watched == m_presetButton)
            presetWheel(deltaY);
        for (int axis = 0; axis < 4; ++axis)
            if (watched == m_axisButtons[static_cast<std::size_t>(axis)])
                axisWheel(axis, deltaY);
    }
    // The base filter returns false, so the button still receives the event after the step.
    return QWidget::eventFilter(watched, event);
}

void PadControl::Set_Preset(std::int64_t n)
{
    if (n < 0 || n > m_presets->Size())
        return;
    // The preset must become current first, because the getters below read the current one and
    // assign writes to it.
    m_presets->set_CurPad(n);
    SetMousePad(m_presets->get_Pad_Name(), m_presets->get_Pad_XA(), m_presets->get_Pad_XB(),
                m_presets->get_Pad_YA(), m_presets->get_Pad_YB());
}

// Shows the name and assigns the four rows. The name goes to the caption only, but the rows are
// written into the current preset, so other rows than its own would replace its assignments.
void PadControl::SetMousePad(const std::string &name, std::int64_t XA_, std::int64_t XB_,
                             std::int64_t YA_, std::int64_t YB_)
{
    m_presetButton->SetCaption(QString::fromStdString(name));
    assign(XA, XA_);
    assign(XB, XB_);
    assign(YA, YA_);
    assign(YB, YB_);
}

void PadControl::LoadPad(const platform::ByteBuffer &record)
{
    const std::int64_t before = m_presets->Size();
    m_presets->Pad_Add(record);
    // An unchanged size means the record added no preset, and the current one stays selected.
    // Otherwise the added preset is selected, whose index is the new Size().
    if (m_presets->Size() != before)
        Set_Preset(m_presets->Size());
}

platform::ByteBuffer PadControl::SavePad() const
{
    return m_presets->Pad_Collect();
}

void PadControl::Pad_Drag(std::int64_t x, std::int64_t y)
{
    bool repaint = false;
    // The parameters a drag moves belong to the pad's one step, taken at the press.
    const UndoClass::Gesture gesture(newUpdateModule::undoHistory());
    // The mapping works out the changes from the position and the current preset, and sets repaint
    // through the reference. The gesture object has to outlive this loop, since the parameters are
    // set inside it.
    for (const PadMapping::Change &change : m_mapping.Pad_Drag(x, y, *m_presets, repaint))
        Q_6_Control_Module::ParV(change.parameter).setValueWS(change.value);
    if (repaint)
        m_pad->update();
}

void PadControl::padPress()
{
    m_on = true;
    // One snapshot covers a series of pad gestures with nothing else recorded between them.
    newUpdateModule::undoHistory().Add_Once(11, "Pad Changes");
}

void PadControl::padMove(int x, int y)
{
    if (!m_on)
        return;
    // Kept in members because the timer's slot reads them when it fires, after this call has
    // returned.
    m_x = PadMapping::limit(x);
    m_y = PadMapping::limit(y);
    if (m_timed->Value) {
        // A running timer is left alone. Starting it again would begin a new 100 ms wait, and a
        // steady drag with quicker moves would never reach a tick.
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    Pad_Drag(m_x, m_y);
}

void PadControl::padRelease()
{
    // The timer repeats, so without this it would go on applying the last position after the
    // button is up.
    if (m_timed->Value)
        m_timer.stop();
}

void PadControl::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setPen(QColor::fromRgb(0xF4F4F4));
    g.drawText(QPoint(4, m_presetButton->y() - 8), QStringLiteral("Presets:"));
    static const char *captions[] = {"A-X:", "B-X:", "A-Y:", "B-Y:"};
    for (int axis = 0; axis < 4; ++axis)
        g.drawText(QPoint(4, m_axisButtons[static_cast<std::size_t>(axis)]->y() + 12),
                   QString::fromLatin1(captions[axis]));
    g.setPen(QColor::fromRgb(0x606060));
    // An outline drawn 177 wide covers 178 pixels, which leaves 4 on each side of the 170-pixel
    // square; the inner one of 173 leaves 2.
    g.drawRect(m_pad->x() - 4, m_pad->y() - 4, 177, 177);
    g.drawRect(m_pad->x() - 2, m_pad->y() - 2, 173, 173);
    g.setPen(Qt::white);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(11);
    g.setFont(font);
    g.drawText(QPoint(m_timed->x() + 26, m_timed->y() + 10), QStringLiteral("Timed reset"));
}
