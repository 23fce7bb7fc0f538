/*
 * Works out where the wizard's windows go and, under X11, where they really are. The placing
 * functions are plain rectangle arithmetic over the area AreaOf() picks. ShownPosition() instead
 * asks the X server in three steps, whether the window is viewable, what its root is and where its
 * origin lies on that root, and gives up with no value as soon as one fails.
 */
#include "pages/windowplacement.h"

#include <cstdlib>
#include <memory>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {
// The xcb library allocates replies with malloc and leaves them to the caller, hence std::free as
// the deleter.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

QRect AreaOf(const QWidget *owner, const QWidget *dialog)
{
    // An owner may be a widget inside a page, so its top-level window is what counts.
    if (owner)
        return owner->window()->geometry();
    const QScreen *screen = dialog ? dialog->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

xcb_connection_t *X11Connection()
{
    // The native interface is null on platforms other than X11, Wayland among them, and callers
    // treat that as "cannot tell".
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
} // namespace

QRect PageGeometryOver(const QWidget *owner, QSize size)
{
    if (!owner) {
        QRect placed(QPoint(), size);
        // On a free area of 1920x1080 at the origin, a page of 800x600 gets its top left corner at
        // (560, 240).
        placed.moveCenter(AreaOf(nullptr, nullptr).center());
        return placed;
    }
    return QRect(owner->window()->geometry().topLeft(), size);
}

QRect CentredGeometryOver(const QWidget *owner, const QWidget *dialog)
{
    QRect placed(QPoint(), dialog->size());
    placed.moveCenter(AreaOf(owner, dialog).center());
    return placed;
}

void CentreOverOwner(QWidget *dialog)
{
    dialog->setGeometry(CentredGeometryOver(dialog->parentWidget(), dialog));
}

bool CanAskShownPosition()
{
    return X11Connection() != nullptr;
}

std::optional<QPoint> ShownPosition(QWindow *window)
{
    xcb_connection_t *connection = X11Connection();
    // The handle is checked before winId(), which would otherwise create the native window as a
    // side effect.
    if (!connection || !window || !window->handle())
        return std::nullopt;
    const auto id = xcb_window_t(window->winId());
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr), &std::free);
    // Until the window manager has shown the window's frame, it may still move it.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    if (!tree)
        return std::nullopt;
    // Translating the window's own (0, 0) to the root counts in every frame the window manager has
    // put around it.
    const XcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, tree->root, 0, 0),
                                        nullptr),
        &std::free);
    if (!origin)
        return std::nullopt;
    // X11 answers in device pixels and Qt works in logical ones: 300 at a ratio of 1.5 becomes
    // 200.
    const qreal ratio = window->devicePixelRatio();
    return QPoint(qRound(origin->dst_x / ratio), qRound(origin->dst_y / ratio));
}
