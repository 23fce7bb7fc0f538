#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CquillmoorDlg;
class QSemaphore;
class QWidget;

// A fixture workbook of tests/gui/fixtures.
[[nodiscard]] QString FixturePath(const QString &name);

// Runs check on the next modal dialog once it is open, then lets the dialog
// go on. Nothing runs if none opens within five seconds.
void OnNextModal(std::function<void(QWidget *modal)> check);

// Whether a top-level window of the wizard is still shown or still exists.
[[nodiscard]] QStringList LeftOverWindows();

// Holds the page's scans at their start until released; whatever happens in
// the test, it lets them go when it is destroyed, so the page can be joined.
class ScanHold {
public:
    explicit ScanHold(CquillmoorDlg *page);
    ~ScanHold();
    ScanHold(const ScanHold &) = delete;
    ScanHold &operator=(const ScanHold &) = delete;

    [[nodiscard]] bool WaitUntilHeld();
    void Release();

private:
    std::shared_ptr<QSemaphore> m_entered;
    std::shared_ptr<QSemaphore> m_release;
};
