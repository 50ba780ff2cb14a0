#include "generators/ui/PadControl.h"

#include "generators/GeneratParClass.h"
#include "generators/PadPresetClass.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "model/UndoClass.h"
#include "model/newUpdateModule.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

// The square the user drags on; it draws the cross-hair at the last applied position.
class PadSquare : public QWidget
{
public:
    explicit PadSquare(PadControl *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setFixedSize(PadControl::PadSide + 1, PadControl::PadSide + 1);
        setObjectName(QStringLiteral("P_A_D"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.fillRect(rect(), QColor(0x10, 0x18, 0x20));
        g.setPen(QColor(0x30, 0x50, 0x60));
        for (int i = 0; i <= PadControl::PadSide; i += 17) {
            g.drawLine(i, 0, i, PadControl::PadSide);
            g.drawLine(0, i, PadControl::PadSide, i);
        }
        const auto x = static_cast<int>(m_owner->m_mapping.Pad_X);
        const auto y = static_cast<int>(m_owner->m_mapping.Pad_Y);
        g.setPen(QColor(0xFF, 0xB0, 0x30));
        g.drawLine(x, 0, x, PadControl::PadSide);
        g.drawLine(0, y, PadControl::PadSide, y);
        g.drawEllipse(QPoint(x, y), 5, 5);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_owner->padPress();
        event->accept();
    }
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
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    const char *names[] = {"Pad_X_assign_A", "Pad_X_assign_B", "Pad_Y_assign_A", "Pad_Y_assign_B"};
    for (int axis = 0; axis < 4; ++axis) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(names[axis]));
        button->setFixedWidth(150);
        m_axisButtons[static_cast<std::size_t>(axis)] = button;
        connect(button, &QPushButton::clicked, this, [this, axis] {
            const std::int64_t row = m_presets->GPC->Pad_Pop();
            if (row <= 999)
                assign(axis, row);
        });
    }
    m_presetButton = new QPushButton(this);
    m_presetButton->setObjectName(QStringLiteral("Presets"));
    connect(m_presetButton, &QPushButton::clicked, this,
            [this] { Set_Preset(m_presets->Select_Preset()); });
    m_timed = new QCheckBox(QStringLiteral("Timed reset"), this);
    m_timed->setObjectName(QStringLiteral("ResetB"));
    m_timed->setToolTip(QStringLiteral(
        "Applies the pad every 100 ms: the synthesizer may drop its USB link when the pad sends "
        "many parameter changes at once."));
    m_pad = new PadSquare(this);
    grid->addWidget(m_presetButton, 0, 0, 1, 2);
    grid->addWidget(m_axisButtons[YA], 1, 0);
    grid->addWidget(m_axisButtons[YB], 2, 0);
    grid->addWidget(m_pad, 1, 1, 4, 1);
    grid->addWidget(m_timed, 3, 0);
    grid->addWidget(m_axisButtons[XA], 5, 1);
    grid->addWidget(m_axisButtons[XB], 6, 1);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] { Pad_Drag(m_x, m_y); });
    Set_Preset(0);
}

PadControl::~PadControl() = default;

std::string PadControl::rowCaption(std::int64_t row) const
{
    const GeneratParClass &engine = *m_presets->GPC;
    if (row < 0 || row > engine.GenPar_Count)
        return "NONE";
    return engine.GenPar_Desc[static_cast<std::size_t>(row)];
}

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
    static const char *prefix[] = {"A-X: ", "B-X: ", "A-Y: ", "B-Y: "};
    m_axisButtons[static_cast<std::size_t>(axis)]->setText(QString::fromLatin1(prefix[axis]) +
                                                           QString::fromStdString(rowCaption(row)));
}

void PadControl::Set_Preset(std::int64_t n)
{
    if (n < 0 || n > m_presets->Size())
        return;
    m_presets->set_CurPad(n);
    SetMousePad(m_presets->get_Pad_Name(), m_presets->get_Pad_XA(), m_presets->get_Pad_XB(),
                m_presets->get_Pad_YA(), m_presets->get_Pad_YB());
}

void PadControl::SetMousePad(const std::string &name, std::int64_t XA_, std::int64_t XB_,
                             std::int64_t YA_, std::int64_t YB_)
{
    m_presetButton->setText(QString::fromStdString(name));
    assign(XA, XA_);
    assign(XB, XB_);
    assign(YA, YA_);
    assign(YB, YB_);
}

void PadControl::LoadPad(const platform::ByteBuffer &record)
{
    const std::int64_t before = m_presets->Size();
    m_presets->Pad_Add(record);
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
    for (const PadMapping::Change &change : m_mapping.Pad_Drag(x, y, *m_presets, repaint))
        Q_6_Control_Module::ParV(change.parameter).setValueWS(change.value);
    if (repaint)
        m_pad->update();
}

void PadControl::padPress()
{
    m_on = true;
    // One snapshot covers a series of pad gestures.
    newUpdateModule::undoHistory().Add_Once(11, "Pad Changes");
}

void PadControl::padMove(int x, int y)
{
    if (!m_on)
        return;
    m_x = PadMapping::limit(x);
    m_y = PadMapping::limit(y);
    if (m_timed->isChecked()) {
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    Pad_Drag(m_x, m_y);
}

void PadControl::padRelease()
{
    if (m_timed->isChecked())
        m_timer.stop();
}
