#pragma once

#include <QApplication>

class WizardController;

// The application object: it sets the program's identity, refuses a second
// copy and starts the wizard, which owns everything else.
class CquillmoorApp : public QApplication {
    Q_OBJECT

public:
    CquillmoorApp(int &argc, char **argv);

    // The one application object.
    [[nodiscard]] static CquillmoorApp *instance();

    // Start-up once the instance guard has been taken. A second copy hands
    // startFile to the running one, or says that one runs; else runs the
    // wizard, with startFile (from the command line) chosen when it names a
    // file, and takes the workbooks later copies hand over. Always false:
    // the program ends when it returns.
    bool InitInstance(bool anotherInstanceRunning, const QString &startFile = {});

    // The wizard while InitInstance runs it, else nullptr.
    [[nodiscard]] WizardController *Wizard() const { return m_wizard; }

private:
    WizardController *m_wizard = nullptr;
};
