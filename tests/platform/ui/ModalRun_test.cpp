#include "platform/gui/ModalRun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace {

// A window that deletes itself when it closes may be gone by the time the runner returns
// (a runner that waits runs the event loop, which carries out the deletion); exec must then
// leave it alone and report it as rejected, as the dialog's own modal loop does.
TEST(ModalRun, ADialogDeletedWhileTheRunnerWaitsIsRejectedAndLeftAlone)
{
    auto *dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QDialog> watched(dialog);
    platform::ModalRun::setRunner([](QDialog &shown) {
        shown.accept();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    const int result = platform::ModalRun::exec(*dialog);
    platform::ModalRun::setRunner({});
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace
