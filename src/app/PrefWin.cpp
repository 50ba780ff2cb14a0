/*
 * Builds the preferences window and keeps its two combo boxes in step with
 * Pref_Module::Pref_Control. On activation the array is copied into the boxes; a change of row
 * goes the other way, through ECcom_Change into the array. Setting a row from code fires the same
 * change signal as a pick by the user, so both directions meet in ECcom_Change. The array holds
 * the settings and the window keeps no copy, so it can be deleted on closing and built anew.
 */
#include "app/PrefWin.h"

#include "controls/rev_Module.h"
#include "files/Pref_Module.h"
#include "platform/core/Errors.h"
#include "platform/gui/SingleWindow.h"
#include "platform/gui/ToolWindowKeys.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <string>

namespace {

using rev_Module::systemFont;

QLabel *label(QWidget *parent, const char *text, QRect place)
{
    auto *caption = new QLabel(QString::fromUtf8(text), parent);
    caption->setGeometry(place);
    caption->setFont(systemFont(12));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setTextInteractionFlags(Qt::NoTextInteraction);
    caption->setAttribute(Qt::WA_TranslucentBackground);
    return caption;
}

QComboBox *comboBox(QWidget *parent, QStringList rows, QRect place)
{
    auto *box = new QComboBox(parent);
    box->setGeometry(place);
    // A pixel smaller than the labels, so the longest row fits the box's width here too.
    QFont font = systemFont(12);
    font.setPixelSize(11);
    box->setFont(font);
    box->setEditable(false);
    box->addItems(rows);
    box->setCurrentIndex(0);
    return box;
}

} // namespace

PrefWin &PrefWin::instance()
{
    // Asked before openOr, because afterwards a window is open in either case and a new one could
    // not be told from an old one.
    const bool made = !openInstance();
    PrefWin &window = platform::SingleWindow<PrefWin>::openOr([] { return new PrefWin; });
    if (made)
        window.show();
    return window;
}

PrefWin *PrefWin::openInstance()
{
    return platform::SingleWindow<PrefWin>::open();
}

PrefWin::PrefWin()
    : QWidget(nullptr)
{
    // Closing deletes the object, so a pointer from instance() or openInstance() must not be kept
    // beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(492, 311);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    CreateControls();
}

PrefWin::~PrefWin()
{
    platform::SingleWindow<PrefWin>::release(this);
}

void PrefWin::CreateControls()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("TabPanel1");
    m_tabs->setGeometry(20, 14, 452, 269);
    auto *page = new QWidget;
    // The page is made without a parent; addTab hands it to the tab widget, which deletes it with
    // the window.
    m_tabs->addTab(page, QStringLiteral("Editor Controls"));
    // The tab's own places are given from the window's corner, less the tab bar and frame.
    const QPoint origin = QPoint(20, 14) + QPoint(1, m_tabs->tabBar()->sizeHint().height() + 1);
    // Turns window coordinates into page coordinates. With a tab bar 24 pixels high the origin is
    // (21, 39), so the wheel label's (43, 79) becomes (22, 40) on the page.
    const auto onPage = [&](int left, int top, int width, int height) {
        return QRect(QPoint(left, top) - origin, QSize(width, height));
    };

    m_wheelLabel = label(page, "Mouse wheel value adjustment:", onPage(43, 79, 201, 20));
    m_wheel = comboBox(page, {"Scroll Down to Increase values", "Scroll Up to Increase values"},
                       onPage(256, 79, 202, 20));
    m_drag = comboBox(
        page, {"Circular motion", "Linear - vertical motion", "Linear -vertical/horizontal"},
        onPage(256, 111, 202, 20));
    m_dragLabel = label(page, "Knob value adjustments", onPage(43, 111, 201, 20));
    // Connected after the rows are in: building the window leaves the array alone.
    connect(m_wheel, &QComboBox::currentIndexChanged, this, [this] { ECcom_Change(0); });
    connect(m_drag, &QComboBox::currentIndexChanged, this, [this] { ECcom_Change(1); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName("PushButton1");
    m_ok->setGeometry(361, 284, 80, 22);
    m_ok->setFont(systemFont(12));
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { PushButton1_Action(); });

    setTabOrder(m_wheel, m_drag);
    setTabOrder(m_tabs, m_ok);
}

QLabel *PrefWin::ST(int index) const
{
    if (index == 4)
        return m_wheelLabel;
    if (index == 5)
        return m_dragLabel;
    throw platform::OutOfBoundsError("PrefWin has no label " + std::to_string(index));
}

QComboBox *PrefWin::ECcom(int index) const
{
    if (index == 0)
        return m_wheel;
    if (index == 1)
        return m_drag;
    throw platform::OutOfBoundsError("PrefWin has no combo box " + std::to_string(index));
}

void PrefWin::Event_Activate()
{
    // A stored -1 moves a new box from row 0 to row 1; that change runs ECcom_Change, which stores
    // -1 again.
    m_wheel->setCurrentIndex(Pref_Module::Pref_Control[Pref_Module::WheelStep] == 1 ? 0 : 1);
    // A drag mode that no row shows (only an edited preference file holds one) selects no
    // row, which leaves the stored mode as it is.
    const std::int64_t mode = Pref_Module::Pref_Control[Pref_Module::KnobDragMode];
    // The range is tested on the 64-bit number before the cast, so a huge mode cannot wrap round
    // to a valid row. With three rows, 2 selects the last and 3 gives -1.
    m_drag->setCurrentIndex(mode >= 0 && mode < m_drag->count() ? static_cast<int>(mode) : -1);
}

void PrefWin::ECcom_Change(int index)
{
    // ECcom throws for an index other than 0 or 1, so the array is never written with a wrong one.
    const int row = ECcom(index)->currentIndex();
    // No row is selected (-1), so there is nothing to store.
    if (row < 0)
        return;
    // The wheel entry is a signed step, not a row number, so it needs its own mapping.
    if (index == 0)
        Pref_Module::Pref_Control[Pref_Module::WheelStep] = row == 0 ? 1 : -1;
    else
        Pref_Module::Pref_Control[static_cast<std::size_t>(index)] = row;
}

void PrefWin::PushButton1_Action()
{
    close();
}

bool PrefWin::event(QEvent *event)
{
    // The rows are refreshed at every activation, so a value changed elsewhere while the window
    // stayed open shows when the user returns to it.
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QWidget::event(event);
}

void PrefWin::keyPressEvent(QKeyEvent *event)
{
    // A pick is in force as it is made: closing keeps it, as OK does.
    if (!ToolWindowKeys::closeOnEscape(*this, *event))
        QWidget::keyPressEvent(event);
}
