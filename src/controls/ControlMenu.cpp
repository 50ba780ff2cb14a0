/*
 * Builds a menu from a list of entries, runs it and reports the choice as an index into that list.
 * One replaceable chooser, shared by all callers, takes precedence over the real menu.
 */
#include "controls/ControlMenu.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace ControlMenu {

namespace {
Chooser &chooser()
{
    static Chooser instance;
    return instance;
}
} // namespace

int popUp(const QList<Entry> &entries, QPoint screenPoint)
{
    if (chooser())
        return chooser()(entries, screenPoint);
    QMenu menu;
    for (int i = 0; i < entries.size(); ++i) {
        // "-" is a separator line, as in every menu built from data.
        if (entries[i].text == QStringLiteral("-")) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(entries[i].text);
        // The index counts separators too: with "A", "-", "B", choosing B returns 2.
        action->setData(i);
        if (entries[i].checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    QAction *chosen = menu.exec(screenPoint);
    return chosen ? chosen->data().toInt() : -1;
}

Chooser setChooser(Chooser replacement)
{
    // Handing back the old chooser lets the caller restore it later.
    return std::exchange(chooser(), std::move(replacement));
}

} // namespace ControlMenu
