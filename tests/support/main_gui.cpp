#include "app/AppStartup.h"
#include "support/SanitizerOptions.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    orvane::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    // Windows that a test builds alone reach the application shell as they do in the editor.
    AppStartup::_ConnectShell();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
