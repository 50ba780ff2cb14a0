/*
 * Turns a menu bar definition into a Qt menu bar and keeps its items enabled or disabled as
 * handlers change. The build walks the definition once and stores what is needed later on each
 * action, as its object name and dynamic properties. Lookups, enabling and choosing work from the
 * actions and captured copies, not from the definition. A chosen command goes to MenuDispatch with
 * the window it concerns. Bars put on a window by install are marked, and menuBarOf and the item
 * functions rely on that mark.
 */
#include "platform/gui/MenuBuilder.h"

#include "platform/core/Errors.h"
#include "platform/gui/AppShell.h"
#include "platform/gui/MenuBarDef.h"
#include "platform/gui/MenuDispatch.h"
#include "platform/gui/MenuHandlers.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace MenuBuilder {

namespace {

constexpr char indexProperty[] = "menuIndex";
constexpr char commandProperty[] = "menuCommand";
constexpr char quitProperty[] = "menuQuit";
constexpr char notationProperty[] = "menuShortcut";
constexpr char definitionProperty[] = "menuBarClass";
// Set by install and read by menuBarOf, which passes over a menu bar child without it.
constexpr char ownerProperty[] = "menuOwned";

QString qText(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Translates the last part of a shortcut notation. Letters must be upper case: "a" gives
// Key_unknown, which makes keySequence return an empty sequence.
Qt::Key keyOf(const QString &key)
{
    if (key.size() == 1) {
        const QChar c = key.at(0);
        // Qt numbers the letter keys in a row, so "C" is Key_A + 2. The digits below work the same
        // way.
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return static_cast<Qt::Key>(Qt::Key_A + (c.unicode() - 'A'));
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return static_cast<Qt::Key>(Qt::Key_0 + (c.unicode() - '0'));
        if (c == QLatin1Char('\''))
            return Qt::Key_Apostrophe;
    }
    // A lone "F" was already taken as a letter above. "F12" becomes Key_F1 + 11, while "F0", "F36"
    // and "Fx" end as unknown.
    if (key.size() >= 2 && key.at(0) == QLatin1Char('F')) {
        bool ok = false;
        const int number = key.mid(1).toInt(&ok);
        if (ok && number >= 1 && number <= 35)
            return static_cast<Qt::Key>(Qt::Key_F1 + number - 1);
    }
    return Qt::Key_unknown;
}

QAction::MenuRole roleOf(const MenuItemDef &item)
{
    switch (item.kind) {
    case MenuItemDef::Kind::Quit:
        return QAction::QuitRole;
    case MenuItemDef::Kind::ApplicationMenu:
        // The text must match exactly: "About us" would get ApplicationSpecificRole.
        if (item.Text == "About")
            return QAction::AboutRole;
        if (item.Text == "Preferences")
            return QAction::PreferencesRole;
        return QAction::ApplicationSpecificRole;
    case MenuItemDef::Kind::Ordinary:
        break;
    }
    // Never let Qt move an ordinary item by guessing from its text ("Quit" of the bank manager
    // closes only its window).
    return QAction::NoRole;
}

QWidget *choosingWindow(const QPointer<QWidget> &owner, bool owned)
{
    // An owned bar acts for its window, or for nullptr once that window is destroyed. A bar
    // without an owner takes the window active at the moment of choosing, which may also be
    // nullptr.
    if (owned)
        return owner.data();
    return QApplication::activeWindow();
}

void setUp(QAction *action, const MenuItemDef &item)
{
    action->setObjectName(qText(item.Name));
    // Left unset for other items, so that search can tell a missing index from index 0.
    if (item.isIndexed())
        action->setProperty(indexProperty, item.Index);
    action->setMenuRole(item.submenu || item.isSeparator() ? QAction::NoRole : roleOf(item));
}

void addItems(QMenu *menu, const MenuItemDef &parent, QWidget *owner, bool owned)
{
    for (const MenuItemDef &item : parent.children) {
        if (item.isSeparator()) {
            // No text: some styles draw a separator's text beside its line.
            QAction *separator = menu->addSeparator();
            setUp(separator, item);
        } else if (item.submenu) {
            QMenu *submenu = menu->addMenu(qText(item.Text));
            submenu->setObjectName(qText(item.Name));
            // The lookups go through actions, so the submenu's own action needs the name as well
            // as the menu.
            setUp(submenu->menuAction(), item);
            addItems(submenu, item, owner, owned);
        } else {
            QAction *action = menu->addAction(qText(item.Text));
            setUp(action, item);
            // Marks a real command. Separators and submenus lack the property, and updateEnabled
            // leaves their state alone.
            action->setProperty(commandProperty, true);
            action->setProperty(quitProperty, item.kind == MenuItemDef::Kind::Quit);
            // The notation is kept even when the shortcut is not bound on this platform.
            action->setProperty(notationProperty, qText(item.Shortcut));
            if (bindsShortcut(item.Shortcut, currentShortcutPlatform()))
                action->setShortcut(keySequence(item.Shortcut));
            // A guarded pointer, because the window may be destroyed before the action is. The
            // owned flag is captured beside it, since a null pointer alone cannot tell a destroyed
            // owner from a bar that had none.
            const QPointer<QWidget> window(owner);
            const bool quit = item.kind == MenuItemDef::Kind::Quit;
            QObject::connect(action, &QAction::triggered, action,
                             [window, owned, name = item.Name, index = item.Index, quit] {
                                 MenuDispatch::choose(choosingWindow(window, owned), name, index,
                                                      quit);
                             });
        }
    }
}

// Visits the actions depth-first in menu order until the visitor returns false; returns false
// when it stopped.
bool forEachAction(const QList<QAction *> &actions, const std::function<bool(QAction *)> &visit)
{
    for (QAction *action : actions) {
        if (!visit(action))
            return false;
        // A stop inside a submenu must be passed up, or the walk would go on with the next
        // sibling.
        if (QMenu *submenu = action->menu(); submenu && !forEachAction(submenu->actions(), visit))
            return false;
    }
    return true;
}

// Returns the first match in menu order, or nullptr. Submenu actions and separators can be found
// too, since setUp names them as well.
QAction *search(const QMenuBar *bar, const std::string &name, int index, bool anyIndex)
{
    if (!bar)
        return nullptr;
    const QString wanted = qText(name);
    QAction *found = nullptr;
    forEachAction(bar->actions(), [&](QAction *action) {
        if (action->objectName() != wanted)
            return true;
        // An invalid QVariant converts to 0, so without the isValid test an item with no index
        // would match index 0.
        const QVariant itemIndex = action->property(indexProperty);
        if (anyIndex || (itemIndex.isValid() && itemIndex.toInt() == index)) {
            found = action;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace

ShortcutPlatform currentShortcutPlatform()
{
#ifdef Q_OS_MACOS
    return ShortcutPlatform::MacOS;
#else
    return ShortcutPlatform::LinuxOrWindows;
#endif
}

QKeySequence keySequence(const std::string &notation)
{
    return keySequence(notation, currentShortcutPlatform());
}

QKeySequence keySequence(const std::string &notation, ShortcutPlatform platform)
{
    if (notation.empty())
        return {};
    // The key comes last; "Cmd+'" ends in the apostrophe.
    const QStringList parts = qText(notation).split(QLatin1Char('+'));
    Qt::KeyboardModifiers modifiers;
    // Handles all parts but the last: "Cmd+Shift+S" has two modifiers and then the key. An unknown
    // modifier drops the whole shortcut, so no shorter combination is bound by mistake.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString &modifier = parts.at(i);
        // Qt's ControlModifier is the Command key on macOS and Ctrl elsewhere. "Control" therefore
        // becomes MetaModifier on macOS, and Ctrl+Alt elsewhere, which keeps "Control+S" apart
        // from "Cmd+S".
        if (modifier == QLatin1String("Cmd"))
            modifiers |= Qt::ControlModifier;
        else if (modifier == QLatin1String("Shift"))
            modifiers |= Qt::ShiftModifier;
        else if (modifier == QLatin1String("Option"))
            modifiers |= Qt::AltModifier;
        else if (modifier == QLatin1String("Control"))
            modifiers |= platform == ShortcutPlatform::MacOS
                             ? Qt::KeyboardModifiers(Qt::MetaModifier)
                             : (Qt::ControlModifier | Qt::AltModifier);
        else
            return {};
    }
    const Qt::Key key = keyOf(parts.last());
    if (key == Qt::Key_unknown)
        return {};
    return QKeySequence(QKeyCombination(modifiers, key));
}

bool bindsShortcut(const std::string &notation, ShortcutPlatform platform)
{
    if (notation.empty())
        return false;
    // A single character without a modifier, such as "A", is bound on macOS alone. "F5" and
    // "Cmd+A" are bound on both platforms.
    const bool bareKey = notation.find('+') == std::string::npos && notation.size() == 1;
    return !bareKey || platform == ShortcutPlatform::MacOS;
}

QMenuBar *build(const MenuBarDef &definition, QWidget *owner)
{
    const bool owned = owner != nullptr;
    // With an owner, Qt's parent relation deletes the bar along with the window. Without one, the
    // caller has to delete it.
    auto *bar = new QMenuBar(owner);
    bar->setObjectName(qText(definition.className()));
    bar->setProperty(definitionProperty, qText(definition.className()));
    for (const MenuItemDef &top : definition.menus()) {
        QMenu *menu = bar->addMenu(qText(top.Text));
        menu->setObjectName(qText(top.Name));
        setUp(menu->menuAction(), top);
        addItems(menu, top, owner, owned);
        // Handlers may come and go between two openings of a menu.
        QObject::connect(menu, &QMenu::aboutToShow, bar, [bar] { updateEnabled(bar); });
    }
    // The bar is the context object of these connections, so they end with it and the lambdas are
    // not called with a deleted bar.
    QObject::connect(&MenuHandlers::application(), &MenuHandlers::changed, bar,
                     [bar] { updateEnabled(bar); });
    if (owner)
        QObject::connect(&MenuHandlers::of(owner), &MenuHandlers::changed, bar,
                         [bar] { updateEnabled(bar); });
    // Qt creates actions enabled, so the states are set once before the bar is first shown.
    updateEnabled(bar);
    return bar;
}

QMenuBar *install(QWidget *window, const MenuBarDef &definition)
{
    if (!window)
        throw platform::NilObjectError("a menu bar needs a window");
    const QString className = qText(definition.className());
    QMenuBar *current = nullptr;
    // A window without a bar makes menuBarOf throw. That is the normal case at a first install,
    // and current then stays nullptr.
    try {
        current = menuBarOf(window);
    } catch (const platform::NilObjectError &) {
    }
    // Installing the same bar again changes nothing and returns the present one. The class name
    // decides: a definition with different items but the same class name is not built.
    if (current && current->property(definitionProperty).toString() == className)
        return current;

    QMenuBar *bar = build(definition, window);
    bar->setProperty(ownerProperty, true);
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window))
        mainWindow->setMenuBar(bar); // deletes a previous bar
    else {
        // A plain widget does not replace its bar by itself, so the old one is deleted here before
        // the layout gets the new one. Deleting nullptr does nothing.
        delete current;
        if (window->layout())
            window->layout()->setMenuBar(bar);
    }
    // The window now offers its own items; the application's default ones would clash.
    appShell().windowGetsOwnBar(window);
    return bar;
}

QMenuBar *menuBarOf(const QWidget *window)
{
    if (window) {
        // Direct children only, so that a bar belonging to a nested widget is not taken for the
        // window's own.
        const QList<QMenuBar *> bars =
            window->findChildren<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
        for (QMenuBar *bar : bars)
            if (bar->property(ownerProperty).toBool())
                return bar;
    }
    throw platform::NilObjectError("the window has no menu bar");
}

// The strict form of findItem: a missing bar or item raises NilObjectError, where findItem returns
// nullptr.
QAction *item(const QWidget *window, const std::string &name)
{
    if (QAction *found = findItem(menuBarOf(window), name))
        return found;
    throw platform::NilObjectError("no menu item " + name);
}

QAction *item(const QWidget *window, const std::string &name, int index)
{
    if (QAction *found = findItem(menuBarOf(window), name, index))
        return found;
    throw platform::NilObjectError("no menu item " + name + "(" + std::to_string(index) + ")");
}

QAction *findItem(const QMenuBar *bar, const std::string &name)
{
    return search(bar, name, -1, true);
}

QAction *findItem(const QMenuBar *bar, const std::string &name, int index)
{
    return search(bar, name, index, false);
}

void updateEnabled(QMenuBar *bar)
{
    // The application's bar has no window of its own: only the application's handlers count.
    QWidget *window = bar->parentWidget() ? bar->window() : nullptr;
    // The visitor returns true throughout, so the walk reaches the items of submenus at every
    // depth.
    forEachAction(bar->actions(), [window](QAction *action) {
        // Name and quit flag are read back from the action, as setUp and addItems stored them. The
        // index is not passed, so the members of an indexed item are asked about by the same name.
        if (action->property(commandProperty).toBool())
            action->setEnabled(MenuDispatch::isEnabled(window, action->objectName().toStdString(),
                                                       action->property(quitProperty).toBool()));
        return true;
    });
}

} // namespace MenuBuilder
