#include "platform/gui/ModalRun.h"

#include "support/Pointer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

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

// Every run makes the dialog modal while it is open, also a dialog the caller showed before the
// run (a window takes its modality as it is shown) and one the tests' runner answers: another
// window takes no click meanwhile, and takes clicks again once the dialog has closed.
TEST(ModalRun, TheDialogIsModalWhileItRunsHoweverItWasShownAndWhoeverAnswersIt)
{
    struct Case
    {
        const char *what;
        bool runner;
        bool shownBefore;
    };
    const Case cases[] = {{"its own run", false, false},
                          {"its own run, shown before", false, true},
                          {"the tests' runner", true, false},
                          {"the tests' runner, shown before", true, true}};
    QWidget other;
    other.resize(200, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        dialog.resize(100, 50);
        QWidget *modal = nullptr;
        bool otherTookAClick = true;
        const auto answer = [&] {
            modal = QApplication::activeModalWidget();
            otherTookAClick = Pointer::clickAt(other, QPoint(20, 20)) != nullptr;
            dialog.accept();
        };
        if (c.shownBefore)
            dialog.show();
        if (c.runner)
            platform::ModalRun::setRunner([&](QDialog &) { answer(); });
        else
            QTimer::singleShot(0, &dialog, answer);
        EXPECT_EQ(platform::ModalRun::exec(dialog), QDialog::Accepted);
        platform::ModalRun::setRunner({});
        EXPECT_EQ(modal, &dialog);
        EXPECT_FALSE(otherTookAClick);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_NE(Pointer::clickAt(other, QPoint(20, 20)), nullptr) << "once it has closed";
    }
}

} // namespace
