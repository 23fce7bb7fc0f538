#pragma once

#include <optional>

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;
class QWindow;

// Where a dialog of the wizard first appears: a page takes its owner's
// place, anything else is centred over its owner, or over the screen when it
// has none. Rectangles are client areas in screen coordinates.
[[nodiscard]] QRect PageGeometryOver(const QWidget *owner, QSize size);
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
