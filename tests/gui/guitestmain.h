#pragma once

#include <QTest>

#include "app/cquillmoorapp.h"

// Like QTEST_MAIN, but the application object is the wizard's own, so the
// pages find the wizard state where the program keeps it.
#define LUMORA_GUI_TEST_MAIN(TestObject)                                                                               \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        CquillmoorApp app(argc, argv);                                                                                 \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
