#include "support/Pointer.h"

#include "app/IntroCon.h"
#include "banks/ui/CatBox_Class.h"
#include "controls/CheckBoxBase.h"
#include "controls/DrawnControl.h"
#include "controls/ProgramRowList.h"
#include "controls/ScrolledRowGrid.h"
#include "editor/EditA_Con.h"
#include "editor/EnvClass.h"
#include "editor/OLEDClass.h"
#include "editor/PanelGeometry.h"
#include "editor/Section_Class.h"
#include "editor/StatusLabel.h"
#include "keyboard/ui/GrandPiano_Class.h"
#include "model/Q_6_Control_Module.h"
#include "model/UlKVirCont.h"
#include "sequencer/ui/SqS_Hor_Control.h"
#include "sequencer/ui/SqS_Mode_Control.h"
#include "sequencer/ui/SqS_Ver_Control.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace {

template <typename... Kinds> bool isAny(const QWidget &widget)
{
    return (... || (dynamic_cast<const Kinds *>(&widget) != nullptr));
}

// How a widget is named in a finding: its class, its object name where it has one, and the
// text it shows where that tells it apart.
std::string describe(const QWidget &widget)
{
    // Classes without their own meta-object would show their Qt base's name: the C++ type.
    int status = 0;
    const std::unique_ptr<char, void (*)(void *)> type(
        abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 ? type.get() : widget.metaObject()->className();
    if (!widget.objectName().isEmpty())
        name += " \"" + widget.objectName().toStdString() + "\"";
    if (const auto *button = dynamic_cast<const QAbstractButton *>(&widget);
        button && !button->text().isEmpty())
        name += " '" + button->text().toStdString() + "'";
    return name;
}

// The part of the widget in sight, in window coordinates: what its parents leave of it.
QRect seenPart(const QWidget &widget, const QWidget &window)
{
    QRect seen(widget.mapTo(&window, QPoint()), widget.size());
    for (const QWidget *parent = widget.parentWidget(); parent && parent != &window;
         parent = parent->parentWidget())
        seen &= QRect(parent->mapTo(&window, QPoint()), parent->size());
    return seen & window.rect();
}

// A widget named with its place in the window.
std::string placed(const QWidget &widget, const QWidget &window)
{
    if (&widget == &window)
        return "the window itself";
    const QRect at(widget.mapTo(&window, QPoint()), widget.size());
    std::ostringstream out;
    out << describe(widget) << " at " << at.x() << "," << at.y() << " " << at.width() << "x"
        << at.height();
    return out.str();
}

// Takes every mouse event the window system hands the window it watches, so that no widget
// sees it, and notes that one came.
class Swallow final : public QObject
{
public:
    explicit Swallow(QWindow &window)
        : m_window(&window)
    {
        window.installEventFilter(this);
    }
    ~Swallow() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    Swallow(const Swallow &) = delete;
    Swallow &operator=(const Swallow &) = delete;

    bool pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_pressed = true;
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWindow> m_window;
    bool m_pressed = false;
};

bool clickable(const QWidget &widget, const QWidget &window)
{
    for (const QWidget *w = &widget; w && w != &window; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
            return false;
    return true;
}

} // namespace

namespace Pointer {

bool comeBackTo(QWidget &window)
{
    {
        QWidget other;
        other.show();
        other.activateWindow();
        if (!QTest::qWaitForWindowActive(&other))
            return false;
    }
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QWidget *widgetAt(QWidget &window, QPoint point)
{
    QWidget *child = window.childAt(point);
    return child ? child : &window;
}

bool reaches(QWidget &window, QPoint point)
{
    QWidget &top = *window.window();
    QWindow *handle = top.windowHandle();
    if (!handle || !top.isVisible())
        return true;
    // A click of the window system's own, which Qt holds back from a window a modal window
    // blocks: the window takes it, unseen by its widgets, or it never comes. Its timestamps
    // follow QTest's, so that it makes no double click with another.
    const QPoint local = window.mapTo(&top, point);
    Swallow swallow(*handle);
    QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(handle, local, handle->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, QTest::lastMouseTimestamp);
    qt_handleMouseEvent(handle, local, handle->mapToGlobal(local), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    return swallow.pressed();
}

QWidget *clickAt(QWidget &window, QPoint point, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers)
{
    if (!reaches(window, point))
        return nullptr;
    QPointer<QWidget> target = widgetAt(window, point);
    const QPoint local = target->mapFrom(&window, point);
    QWidget *reached = target.data();
    QTest::mousePress(target, button, modifiers, local);
    // The release goes where the press went, as the window system's grab sends it.
    if (target)
        QTest::mouseRelease(target, button, modifiers, local);
    return reached;
}

QPoint inWindow(const QWidget &control, QPoint point)
{
    return control.mapTo(control.window(), point);
}

QWidget *clickOn(const QWidget &control, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWidget &window = *control.window();
    const QRect seen = seenPart(control, window);
    return clickAt(window,
                   seen.isEmpty() ? inWindow(control, control.rect().center()) : seen.center(),
                   button, modifiers);
}

QWidget *clickOn(const QWidget &control, QPoint point, Qt::MouseButton button,
                 Qt::KeyboardModifiers modifiers)
{
    return clickAt(*control.window(), inWindow(control, point), button, modifiers);
}

QWidget *doubleClickOn(const QWidget &control, QPoint point, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers)
{
    QWidget &window = *control.window();
    const QPoint at = inWindow(control, point);
    if (!reaches(window, at))
        return nullptr;
    QWidget *target = widgetAt(window, at);
    QTest::mouseDClick(target, button, modifiers, target->mapFrom(&window, at));
    return target;
}

bool takesClicks(const QWidget &widget)
{
    // Qt's own controls, and the project's: the drawn-control base and the few canvases and
    // lists that take the mouse themselves; and a caption given a pointer of its own, which
    // tells the user it is a link or a button.
    return widget.testAttribute(Qt::WA_SetCursor) ||
           isAny<QAbstractButton, QComboBox, QAbstractItemView, QLineEdit, QAbstractSlider,
                 QAbstractSpinBox, QTextEdit, QPlainTextEdit, QTabBar>(widget) ||
           isAny<DrawnControl, CheckBoxBase, ProgramRowList, ScrolledRowGrid, OLEDClass, EditA_Con,
                 EnvClass, StatusLabel, SqS_Mode_Control, SqS_Ver_Control, SqS_Hor_Control,
                 IntroCon, CatBox_Class, GrandPiano_Class>(widget);
}

Reach reachOfControls(QWidget &window, QWidget *root, const QList<QWidget *> &alsoClickable)
{
    if (!root)
        root = &window;
    Reach reach;
    QList<QWidget *> controls = root->findChildren<QWidget *>();
    if (root != &window)
        controls.prepend(root);
    for (QWidget *control : controls) {
        if (control->window() != &window || !control->isVisible() || !control->isEnabled() ||
            !(takesClicks(*control) || alsoClickable.contains(control)) ||
            !clickable(*control, window))
            continue;
        const QRect seen = seenPart(*control, window);
        if (seen.isEmpty())
            continue;
        const auto note = [&](const std::string &what, QRect place, QPoint at,
                              const std::string &instead) {
            std::ostringstream out;
            out << what << " at " << place.x() << "," << place.y() << " " << place.width() << "x"
                << place.height() << ": a click at " << at.x() << "," << at.y() << " reaches "
                << instead;
            reach.faults.push_back(out.str());
        };
        const auto reachedWidget = [&](QPoint at) -> const QWidget * {
            QWidget *reached = widgetAt(window, at);
            if (reached == control || control->isAncestorOf(reached) ||
                reached->focusProxy() == control || control->focusProxy() == reached)
                return nullptr;
            return reached;
        };
        if (const auto *section = dynamic_cast<const Section_Class *>(control)) {
            for (const std::int64_t index : section->CntNo) {
                const UlKVirCont *drawn = Q_6_Control_Module::findEntry(index);
                if (!drawn || !drawn->Visible)
                    continue;
                const QRectF box = PanelGeometry::box(*drawn);
                const QPoint centre = box.center().toPoint();
                const QPoint at = control->mapTo(&window, centre);
                if (!seen.contains(at))
                    continue;
                ++reach.checked;
                const std::string what = describe(*control) + " control " + std::to_string(index) +
                                         " \"" + drawn->getCaption() + "\"";
                const QRect place(control->mapTo(&window, box.topLeft().toPoint()),
                                  box.size().toSize());
                if (const QWidget *other = reachedWidget(at))
                    note(what, place, at, placed(*other, window));
                else if (const std::int64_t found = section->FindControl(centre.x(), centre.y());
                         found != index)
                    note(what, place, at, "control " + std::to_string(found));
            }
            continue;
        }
        ++reach.checked;
        // Its centre first, where a user aims; then near each corner, since a control takes a
        // click anywhere on it.
        const QRect inside = seen.adjusted(2, 2, -2, -2);
        for (const QPoint at : {seen.center(), inside.topLeft(), inside.topRight(),
                                inside.bottomLeft(), inside.bottomRight()})
            if (const QWidget *other = reachedWidget(at)) {
                note(describe(*control), seen, at, placed(*other, window));
                break;
            }
    }
    return reach;
}

} // namespace Pointer
