#include "platform/gui/ModalRun.h"

#include <QDialog>
#include <QPointer>

#include <utility>

namespace platform::ModalRun {

namespace {

Runner &currentRunner()
{
    static Runner runner;
    return runner;
}

} // namespace

Runner setRunner(Runner runner)
{
    return std::exchange(currentRunner(), std::move(runner));
}

int exec(QDialog &dialog)
{
    if (!currentRunner())
        return dialog.exec();
    // Keep the runner alive while it runs, even if it replaces itself.
    const Runner runner = currentRunner();
    // A dialog that deletes itself on close may be gone when the runner returns (its event
    // processing carries out the deletion), as after the dialog's own modal loop.
    const QPointer<QDialog> alive(&dialog);
    dialog.show();
    runner(dialog);
    if (!alive)
        return QDialog::Rejected;
    if (dialog.isVisible())
        dialog.hide();
    return dialog.result();
}

} // namespace platform::ModalRun
