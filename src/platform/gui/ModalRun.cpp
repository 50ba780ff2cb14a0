#include "platform/gui/ModalRun.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>

#include <utility>

namespace platform::ModalRun {

namespace {

Runner &currentRunner()
{
    static Runner runner;
    return runner;
}

bool &walkedAway()
{
    static bool away = false;
    return away;
}

} // namespace

Runner setRunner(Runner runner)
{
    return std::exchange(currentRunner(), std::move(runner));
}

int exec(QDialog &dialog)
{
    if (walkedAway())
        return QDialog::Rejected;
    // A window takes its modality as it is shown: one already on the screen would stay open to
    // the user's input elsewhere through its whole run. It is shown again, modally.
    if (dialog.isVisible() && QGuiApplication::modalWindow() != dialog.windowHandle())
        dialog.hide();
    if (!currentRunner())
        return dialog.exec();
    // Keep the runner alive while it runs, even if it replaces itself.
    const Runner runner = currentRunner();
    // A dialog that deletes itself on close may be gone when the runner returns (its event
    // processing carries out the deletion), as after the dialog's own modal loop.
    const QPointer<QDialog> alive(&dialog);
    // Modal while the runner answers it, as in the dialog's own modal run: the other windows
    // take no input meanwhile.
    const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.show();
    runner(dialog);
    if (!alive)
        return QDialog::Rejected;
    if (dialog.isVisible())
        dialog.hide();
    dialog.setAttribute(Qt::WA_ShowModal, wasModal);
    return dialog.result();
}

void walkAway(bool on)
{
    walkedAway() = on;
    if (!on)
        return;
    while (QWidget *popUp = QApplication::activePopupWidget())
        if (!popUp->close())
            break;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->done(QDialog::Rejected);
    }
}

bool walkingAway()
{
    return walkedAway();
}

} // namespace platform::ModalRun
