#pragma once

#include <QWidget>

class QStackedWidget;
class ShownPositionFollower;

// The wizard's one top-level window: the window manager's frame and title,
// resizable and maximisable, never smaller than a page's first size. The
// pages change inside it. Its size and place are remembered from one run to
// the next; the first run centres it on the screen.
class WizardWindow : public QWidget {
    Q_OBJECT

public:
    explicit WizardWindow(QWidget *parent = nullptr);
    ~WizardWindow() override;

    // The widget a page is made a child of.
    [[nodiscard]] QWidget *PageHolder() const;
    // Shows the page in the window, in place of the one shown.
    void ShowPage(QWidget *page);
    [[nodiscard]] QWidget *CurrentPage() const;
    // Brings the window to the front, out of the task bar if minimised.
    void BringToFront();

signals:
    // The window manager's close button (or Alt+F4): the page decides.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Place();
    [[nodiscard]] QSize FirstSize() const;
    // Where the window stands and how large it is, for the next run.
    void Remember();

    QStackedWidget *m_pages = nullptr;
    ShownPositionFollower *m_follower = nullptr;
    bool m_placed = false;
};
