#pragma once

#include <QApplication>
#include <QTest>

// Like QTEST_MAIN with a widget application; each test builds the wizard
// (or the page) it drives.
#define LUMORA_GUI_TEST_MAIN(TestObject)                                                                               \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
