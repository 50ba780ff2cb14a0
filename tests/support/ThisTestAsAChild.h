#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

// Starts the running test again in a child process of this binary, with the variable set to
// value in its environment: the child's part of the test reads it.
inline void startThisTestAsAChild(QProcess &child, const char *variable, const QString &value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromUtf8(variable), value);
    child.setProcessEnvironment(environment);
    const ::testing::TestInfo &test = *::testing::UnitTest::GetInstance()->current_test_info();
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=%1.%2")
             .arg(QString::fromUtf8(test.test_suite_name()), QString::fromUtf8(test.name()))});
}
