#pragma once

#include <QApplication>

class WizardController;

// The application object: it sets the program's identity, refuses a second
// copy and runs the wizard, which owns everything else.
class LumoraApplication : public QApplication {
    Q_OBJECT

public:
    LumoraApplication(int &argc, char **argv);

    // The one application object.
    [[nodiscard]] static LumoraApplication *instance();

    // Runs the program with the workbook named on the command line
    // (tessmark-lumora [FILE]) and returns its exit code.
    int run();
    // The same with startFile in place of the command line's. A second copy
    // in the session hands startFile to the running one, or says that one
    // runs; else the wizard runs, with startFile chosen when it names a file,
    // and takes the workbooks later copies hand over.
    int run(const QString &startFile);

    // The wizard while run() runs it, else nullptr.
    [[nodiscard]] WizardController *wizard() const { return m_wizard; }

private:
    WizardController *m_wizard = nullptr;
};
