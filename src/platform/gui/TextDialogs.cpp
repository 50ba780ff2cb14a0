#include "platform/gui/TextDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace platform::TextDialogs {

void keepAboveOpener(QWidget &dialog)
{
    QWidget *opener = QApplication::activeWindow();
    if (!opener || opener == &dialog || opener == dialog.parentWidget() ||
        dialog.isAncestorOf(opener))
        return;
    // The flags keep it a window of its own; the parent makes it that window's transient.
    dialog.setParent(opener, dialog.windowFlags());
}

void focusField(QLineEdit &field)
{
    field.setFocus(Qt::ActiveWindowFocusReason);
    field.selectAll();
}

void openAboveOpener(QWidget &dialog, QLineEdit &field)
{
    keepAboveOpener(dialog);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    focusField(field);
}

} // namespace platform::TextDialogs
