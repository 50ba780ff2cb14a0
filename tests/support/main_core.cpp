#include "support/SanitizerOptions.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    orvane::test::prepareTestEnvironment();
    // Core code uses Qt Core timers and queued hand-offs, which need an application object.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
