// The windows of which at most one is open at a time: the accessor makes one on first use and
// gives the same one after that; once it has closed and gone, the next use makes a fresh one.

#include "app/DebugSeq.h"
#include "app/PrefWin.h"
#include "banks/ui/M_TRN.h"
#include "banks/ui/PstLoader.h"
#include "banks/ui/WinPrgSend.h"
#include "midi/ui/M_REC.h"
#include "update/ui/ADOSUP.h"
#include "update/ui/M_UP.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct SingleWindowCase
{
    const char *name;
    std::function<QWidget *()> instance;
    std::function<QWidget *()> openInstance;
};

template <class Window> SingleWindowCase caseOf(const char *name)
{
    return {name, [] { return static_cast<QWidget *>(&Window::instance()); },
            [] { return static_cast<QWidget *>(Window::openInstance()); }};
}

TEST(SingleWindows, OneAtATimeAndAFreshOneAfterClosing)
{
    const SingleWindowCase cases[] = {
        caseOf<PrefWin>("preferences"),   caseOf<DebugSeq>("sequencer debug"),
        caseOf<M_UP>("OS update"),        caseOf<ADOSUP>("OS update chooser"),
        caseOf<PstLoader>("bank loader"), caseOf<WinPrgSend>("program transmit"),
        caseOf<M_TRN>("bank transmit"),   caseOf<M_REC>("bank receive"),
    };
    for (const SingleWindowCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.openInstance(), nullptr);
        QPointer<QWidget> first = c.instance();
        ASSERT_TRUE(first);
        EXPECT_EQ(c.instance(), first.data());
        EXPECT_EQ(c.openInstance(), first.data());
        first->show();
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A window that outlives its closing is discarded by its owner; here by the test.
        delete first.data();
        EXPECT_EQ(c.openInstance(), nullptr);
        QPointer<QWidget> second = c.instance();
        EXPECT_NE(second.data(), nullptr);
        EXPECT_EQ(c.openInstance(), second.data());
        second->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete second.data();
        EXPECT_EQ(c.openInstance(), nullptr);
    }
}

} // namespace
