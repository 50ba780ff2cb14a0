#include "platform/gui/ModalRun.h"

#include <QDialog>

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
    dialog.show();
    runner(dialog);
    if (dialog.isVisible())
        dialog.hide();
    return dialog.result();
}

} // namespace platform::ModalRun
