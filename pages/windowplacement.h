#pragma once

#include <optional>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

class QWidget;
class QWindow;

// Where a box of the wizard appears: centred over its owner, or over the
// screen when it has none. Rectangles are client areas in screen coordinates.
[[nodiscard]] QRect CentredGeometryOver(const QWidget *owner, const QWidget *dialog);

// Puts the dialog's client area centred over its owner (or the screen);
// called just before the dialog is first drawn.
void CentreOverOwner(QWidget *dialog);

// Where the window system really shows the window's client area, when it can
// tell and the window is on screen. Under X11 a window manager may reparent
// and place a new window after Qt last asked, so Qt's own idea of it can be
// stale until the window is first moved.
[[nodiscard]] std::optional<QPoint> ShownPosition(QWindow *window);
// Whether the window system can place windows itself and tell where they are.
[[nodiscard]] bool CanAskShownPosition();

// Keeps a top-level window's idea of where it stands true: each time the
// window is exposed, and until the window manager has put it on screen, the
// window system is asked where the window really is, and Qt is told. Menus,
// boxes and drags then start from where it really is.
class ShownPositionFollower : public QObject {
public:
    explicit ShownPositionFollower(QWidget *window);

    // Called when the window is shown: the asking starts again.
    void restart() { m_checks = 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QWidget *m_window;
    // Asks again while the window manager has not shown the window yet.
    QTimer m_retry;
    int m_checks = 0;
};
