#include "app/Additions_Module.h"
#include "banks/ui/P_BANK.h"
#include "keyboard/ui/VPiano.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>

namespace {

// The bank manager and the piano only hide when the user closes them, since they keep their
// state for the run; once the user confirmed quitting they close for good, so they never hold
// the quit up.
TEST(QuitConfirmed, WindowsThatHideOnCloseCloseForGoodOnceTheQuitIsSure)
{
    struct Window
    {
        const char *name;
        std::function<QWidget &()> open;
        std::function<void()> destroy;
    };
    const Window windows[] = {
        {"bank manager", []() -> QWidget & { return P_BANK::instance(); }, &P_BANK::destroy},
        {"piano", []() -> QWidget & { return VPiano::instance(); }, &VPiano::destroy},
    };
    for (const Window &window : windows) {
        for (const bool quitting : {false, true}) {
            SCOPED_TRACE(std::string(window.name) + (quitting ? ", quitting" : ", running"));
            Additions_Module::QUITED = quitting;
            QWidget &widget = window.open();
            widget.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
            EXPECT_EQ(widget.close(), quitting);
            EXPECT_FALSE(widget.isVisible());
            window.destroy();
        }
    }
    Additions_Module::QUITED = false;
}

} // namespace
