#include "platform/gui/ScreenPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr char PlacedKey[] = "orvanePlacedOnScreen";
// Set on a window centred as its show began, until the show has ended.
constexpr char CentredInShowKey[] = "orvaneCentredInShow";

// The windows that were active, the latest last: a dialog opened just as another closed (a
// notice answered, then the dialog it led to) finds no active window, yet belongs to the one
// the notice came from.
std::vector<QPointer<QWidget>> &activeBefore()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

void noteActive(QWidget &window)
{
    auto &windows = activeBefore();
    std::erase_if(windows, [&](const QPointer<QWidget> &seen) { return !seen || seen == &window; });
    windows.emplace_back(&window);
    // A few are enough: the windows that closed since the one wanted.
    constexpr std::size_t Kept = 8;
    if (windows.size() > Kept)
        windows.erase(windows.begin());
}

// The window the window belongs to, when it is shown: the one it stands over, or for a dialog
// of no window the one that was active last and is still shown.
const QWidget *ownerOf(const QWidget &window)
{
    if (window.parentWidget()) {
        const QWidget *owner = window.parentWidget()->window();
        return owner->isVisible() ? owner : nullptr;
    }
    if (window.windowType() != Qt::Dialog)
        return nullptr;
    const auto &windows = activeBefore();
    for (auto seen = windows.rbegin(); seen != windows.rend(); ++seen)
        if (*seen && *seen != &window && (*seen)->isVisible())
            return *seen;
    return nullptr;
}

bool placesItself(const QWidget &widget)
{
    if (!widget.isWindow())
        return false;
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        // Menus, tool tips and the splash place themselves at their own point.
        return false;
    }
}

QScreen *screenHolding(const QRect &frame)
{
    QScreen *best = nullptr;
    int bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(frame);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

bool hasOwnPlace(const QWidget &window)
{
    // A window shown before keeps the place it was shown at (or dragged to) as its own.
    return window.testAttribute(Qt::WA_Moved) || window.property(PlacedKey).isValid();
}

} // namespace

void ScreenPlacement::install()
{
    static ScreenPlacement *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ScreenPlacement(qApp);
    qApp->installEventFilter(filter);
}

QMargins ScreenPlacement::frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    // Qt's record of a frame can be caught while the manager frames the window (its frame still
    // a pixel wide): only a frame round the inside is one.
    if (frame != inside && frame.contains(inside))
        return {inside.left() - frame.left(), inside.top() - frame.top(),
                frame.right() - inside.right(), frame.bottom() - inside.bottom()};
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    // Not known before the window manager has framed it: leave room for a usual frame.
    const QStyle *style = window.style();
    const int border = std::max(style->pixelMetric(QStyle::PM_DefaultFrameWidth), 1);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, std::max(title, window.fontMetrics().height() + 8), border, border};
}

void ScreenPlacement::place(QWidget &window)
{
    placeWindow(window, hasOwnPlace(window));
}

bool ScreenPlacement::placeWindow(QWidget &window, bool ownPlace)
{
    const QMargins margins = frameMargins(window);
    // The frame round the inside where the inside stands. Before a window manager has framed a
    // window it was given (X11 after the show), Qt takes a move as the inside's, and the
    // manager then draws the title bar above that place: the frame is reckoned from the inside.
    QRect frame = window.geometry().marginsAdded(margins);
    QScreen *screen = ownPlace ? screenHolding(frame) : nullptr;
    const bool hasPlace = screen != nullptr;
    const QWidget *owner = ownerOf(window);
    if (!screen)
        screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect area = screen->availableGeometry();

    const QSize room = area.marginsRemoved(margins).size();
    const QSize size(std::max(std::min(window.width(), room.width()), window.minimumWidth()),
                     std::max(std::min(window.height(), room.height()), window.minimumHeight()));
    if (size != window.size())
        window.resize(size);
    frame.setSize(window.size().grownBy(margins));

    if (!hasPlace && owner) {
        // The inside over the owner's inside, which Qt always knows: its record of the owner's
        // frame may be one caught while the manager framed or moved it, and the manager gives
        // both the same title bar.
        QRect over(QPoint(), window.size());
        over.moveCenter(owner->geometry().center());
        frame = over.marginsAdded(margins);
    } else if (!hasPlace) {
        frame.moveCenter(area.center());
    }
    // Inside the area; a frame still larger than it keeps its top left corner (and title bar)
    // on the screen.
    frame.moveLeft(std::max(std::min(frame.left(), area.right() + 1 - frame.width()), area.left()));
    frame.moveTop(std::max(std::min(frame.top(), area.bottom() + 1 - frame.height()), area.top()));
    // The inside is placed, which every window system takes the same way.
    const QRect inside = frame.marginsRemoved(margins);
    if (inside.topLeft() != window.geometry().topLeft() || !hasPlace)
        window.setGeometry(inside);
    window.setProperty(PlacedKey, true);
    return !hasPlace;
}

bool ScreenPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
        return QObject::eventFilter(watched, event);
    auto *window = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::WindowActivate:
        noteActive(*window);
        break;
    case QEvent::Show:
        if (!event->spontaneous() && placesItself(*window) &&
            placeWindow(*window, hasOwnPlace(*window)))
            window->setProperty(CentredInShowKey, true);
        break;
    case QEvent::Resize:
        // A window may still size itself in its own show, as a message box fits itself to its
        // text there: centred at the size it had before, it would stand off its owner's centre
        // (or be pushed against the screen's edge) at the size it shows at.
        if (window->property(CentredInShowKey).isValid())
            placeWindow(*window, false);
        break;
    case QEvent::ShowToParent:
    case QEvent::Hide:
        if (window->property(CentredInShowKey).isValid())
            window->setProperty(CentredInShowKey, {});
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
