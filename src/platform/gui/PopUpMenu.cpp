/*
 * Turns a tree of menu data into a QMenu, gets one action picked by the user or by the installed
 * chooser, and maps it back to the item it came from. Each leaf action carries its item's address,
 * so the menu data must stay alive and unmoved until the choice has been read. Once
 * installPopUpMenu has run, calls through the core hook take this path as well.
 */
#include "platform/gui/PopUpMenu.h"

#include "platform/core/ControlBytes.h"
#include "platform/core/PopUpMenu.h"

#include <QCursor>
#include <QMenu>

namespace platform {
namespace {

PopUpMenuChooser &chooser()
{
    static PopUpMenuChooser instance;
    return instance;
}

void fill(QMenu &menu, const MenuItem &parent)
{
    for (const MenuItem &item : parent.children) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        // Items name programs, whose names may hold control bytes.
        const std::string bytes = withControlBytesAsBlanks(item.text);
        const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (!item.children.empty()) {
            // No data is set for a sub-menu's own action, so choosing it yields nullptr from
            // itemOf.
            QMenu *sub = menu.addMenu(text);
            sub->setEnabled(item.enabled);
            fill(*sub, item);
            continue;
        }
        QAction *action = menu.addAction(text);
        action->setEnabled(item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setData(QVariant::fromValue(reinterpret_cast<quintptr>(&item)));
    }
}

const MenuItem *itemOf(const QAction *action)
{
    if (!action || !action->data().isValid())
        return nullptr;
    return reinterpret_cast<const MenuItem *>(action->data().value<quintptr>());
}

} // namespace

std::unique_ptr<QMenu> buildMenu(const MenuItem &root)
{
    auto menu = std::make_unique<QMenu>();
    fill(*menu, root);
    return menu;
}

const MenuItem *popUpMenuAtMouse(const MenuItem &root)
{
    if (root.children.empty())
        return nullptr;
    // The menu owns its actions and dies on return, so the choice is resolved here; the result
    // points into root's data, not into the menu.
    auto menu = buildMenu(root);
    QAction *chosen = chooser() ? chooser()(*menu) : menu->exec(QCursor::pos());
    // A disabled item cannot be chosen, whatever a chooser returns.
    if (chosen && !chosen->isEnabled())
        return nullptr;
    return itemOf(chosen);
}

void installPopUpMenu()
{
    popUpMenuHook().set([](const MenuItem &root) { return popUpMenuAtMouse(root); });
}

PopUpMenuChooser setPopUpMenuChooser(PopUpMenuChooser newChooser)
{
    auto previous = std::move(chooser());
    chooser() = std::move(newChooser);
    return previous;
}

QAction *findMenuAction(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        // Searches depth first and skips a sub-menu's own title, so only leaf actions can match.
        if (action->menu()) {
            if (QAction *inner = findMenuAction(*action->menu(), text))
                return inner;
            continue;
        }
        if (action->text() == text && action->isEnabled())
            return action;
    }
    return nullptr;
}

} // namespace platform
