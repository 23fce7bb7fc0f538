#pragma once

#include <QApplication>

#include "core/wizardstate.h"

// The application object: built before the first page, it holds the wizard
// state that the pages and the workers share until the program ends.
class CquillmoorApp : public QApplication, public WizardState {
    Q_OBJECT

public:
    CquillmoorApp(int &argc, char **argv);

    // The one application object.
    [[nodiscard]] static CquillmoorApp *instance();

    // Start-up once the instance guard has been taken. Refuses a second
    // copy, else runs the source page modally, with startFile (from the
    // command line) chosen when it names a file. Always false: the program
    // ends when it returns.
    bool InitInstance(bool anotherInstanceRunning, const QString &startFile = {});
};
