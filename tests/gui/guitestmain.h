#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// Like QTEST_MAIN with a widget application; each test builds the wizard
// (or the page) it drives. What the wizard remembers goes to a settings
// folder of the test's own, never the user's.
#define LUMORA_GUI_TEST_MAIN(TestObject)                                                                               \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        const QTemporaryDir settingsHome;                                                                              \
        qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());                                                 \
        QApplication app(argc, argv);                                                                                  \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
