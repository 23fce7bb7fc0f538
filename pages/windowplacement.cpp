#include "pages/windowplacement.h"

#include <cstdlib>
#include <memory>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {
// How often, and for how long, a newly shown window is asked where it stands
// before the window manager has put it on screen.
constexpr int kPositionRetryMs = 10;
constexpr int kPositionChecks = 300;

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

ShownPositionFollower::ShownPositionFollower(QWidget *window) : QObject(window), m_window(window)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(kPositionRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &ShownPositionFollower::follow);
    // The window's native window comes and goes with it; the exposures of
    // whichever it has are seen here.
    qApp->installEventFilter(this);
}

bool ShownPositionFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == m_window->windowHandle())
        follow();
    return false;
}

void ShownPositionFollower::follow()
{
    if (!m_window->isVisible())
        return;
    const std::optional<QPoint> shown = ShownPosition(m_window->windowHandle());
    if (!shown) {
        if (CanAskShownPosition() && ++m_checks < kPositionChecks)
            m_retry.start();
        return;
    }
    m_checks = 0;
    // Where it already stands: the window does not move, Qt learns its place.
    // The widget and its native window may each hold a stale idea of it.
    QWindow *window = m_window->windowHandle();
    if (*shown != window->geometry().topLeft())
        window->setGeometry(QRect(*shown, window->geometry().size()));
    if (*shown != m_window->geometry().topLeft())
        m_window->setGeometry(QRect(*shown, m_window->size()));
}
