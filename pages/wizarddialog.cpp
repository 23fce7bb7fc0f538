/*
 * Gives the wizard's pages and boxes their shared look and input handling, mostly through an event
 * filter that each dialog installs on the whole application. For the dialog's own widgets the
 * filter works in a fixed order: input that comes too early is dropped, Enter and Escape are
 * swallowed, Tab is freed from lists, and mouse events on free surfaces drag the window. showEvent
 * and paintEvent supply the early-input test: the first clears m_painted and keeps the time of the
 * last press, the second sets m_painted.
 */
#include "pages/wizarddialog.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <QWindow>

#include "core/appinfo.h"
#include "pages/aboutbox.h"
#include "pages/controlids.h"
#include "pages/helpfile.h"
#include "pages/homepage.h"
#include "pages/windowplacement.h"

namespace {
constexpr int kMargin = 12;
constexpr QSize kPictureSize(20, 20);

// Shift+Tab arrives as Key_Backtab, so both keys are tested and Shift is not ruled out;
// combinations with Ctrl or Alt are left alone.
bool IsTabKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// When the latest mouse press of the program happened (event time), 0 before any.
ulong g_lastPressTime = 0;

// Mouse moves are not listed, so they pass even before the first drawing.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Releases match as well as presses, so no control sees the release of a key whose press was
// swallowed.
bool IsDiscardedKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}
} // namespace

const WizardDialog::Look WizardDialog::kPageLook{QSize(770, 496), QStringLiteral(":/pictures/banner.svg"), 81,
                                                 WizardDialog::Frame::Page};

WizardDialog::WizardDialog(QWidget *owner, const Look &look)
    : QDialog(owner), m_look(look), m_banner(new QSvgRenderer(look.bannerPicture, this))
{
    if (look.frame == Frame::Page) {
        // A page of the wizard's window; without an owner (a page tried on
        // its own) it is still a window, as every widget without a parent is.
        setWindowFlags(Qt::Widget);
        setMinimumSize(look.size);
        resize(look.size);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setFixedSize(look.size);
        // Only a box has a follower; a page leaves this null, which showEvent tests, because
        // WizardWindow follows its own position.
        m_follower = new ShownPositionFollower(this);
    }
    setWindowTitle(AppInfo::kAppTitle);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tessmark-lumora.svg")));

    m_bodyLayout = new QVBoxLayout(this);
    // The top margin keeps controls off the banner: with kPageLook they begin at 81 + 10 = 91
    // pixels.
    m_bodyLayout->setContentsMargins(kMargin, look.bannerHeight + 10, kMargin, 10);
    m_bodyLayout->setSpacing(8);

    // Keys and presses are seen here before any control of this window sees them.
    qApp->installEventFilter(this);
}

WizardDialog::~WizardDialog() = default;

QPushButton *WizardDialog::MakeHelpButton(const QString &name)
{
    QPushButton *button = MakePictureButton(this, name, QStringLiteral("Help"), QStringLiteral(":/pictures/help.svg"),
                                            QStringLiteral("Help"));
    // The button owns the menu and the menu owns its actions, so deleting the button frees them
    // all.
    auto *menu = new QMenu(button);
    menu->setObjectName(ControlName(Dialog::HelpMenu, "helpMenu"));
    const struct {
        HelpCommand command;
        QLatin1StringView name;
        QString text;
    } items[] = {
        {HelpCommand::Help, ControlName(Dialog::HelpMenu, "showHelp"), QStringLiteral("Help")},
        {HelpCommand::SoftwareHomepage, ControlName(Dialog::HelpMenu, "showHomepage"),
         QStringLiteral("Software Homepage")},
        {HelpCommand::About, ControlName(Dialog::HelpMenu, "showAbout"), QStringLiteral("About")},
    };
    for (const auto &[command, name, text] : items) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        // The command is captured by value because the table and the loop variable are gone when
        // the action fires. OnHelpMenu is virtual, so an override gets the choice.
        connect(action, &QAction::triggered, this, [this, command = command] { OnHelpMenu(command); });
    }
    button->setMenu(menu);
    return button;
}

void WizardDialog::OnHelpMenu(HelpCommand command)
{
    switch (command) {
    case HelpCommand::Help:
        OpenHelpFile(this);
        break;
    case HelpCommand::SoftwareHomepage:
        OpenSoftwareHomepage(this);
        break;
    case HelpCommand::About:
        ShowAboutBox();
        break;
    }
}

void WizardDialog::ShowAboutBox()
{
    if (!m_aboutBox)
        m_aboutBox = new AboutBox(this);
    m_aboutBox->exec();
}

bool WizardDialog::OnCancelCommand()
{
    return true;
}

void WizardDialog::OnEnterKey(QWidget *) {}

// QDialog turns a close request into reject() and ignores the close if the dialog is still visible
// afterwards, so false from OnCancelCommand keeps it open.
void WizardDialog::reject()
{
    if (OnCancelCommand())
        QDialog::reject();
}

bool WizardDialog::IsOwnWidget(const QWidget *widget) const
{
    // Not across a window: a box a page opens has its own.
    return widget == this || isAncestorOf(widget);
}

// Tells where a press may start a drag. Labels with clickable links and checkable group boxes need
// their own clicks. The class is compared exactly, since a QWidget subclass may handle the mouse
// itself.
bool WizardDialog::IsFreeSurface(const QWidget *widget) const
{
    if (widget == this)
        return true;
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return !(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return !group->isCheckable();
    // Plain containers that only hold a layout; a list's viewport is the list's.
    return widget->metaObject() == &QWidget::staticMetaObject &&
           !qobject_cast<const QAbstractScrollArea *>(widget->parentWidget());
}

bool WizardDialog::FilterDrag(QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    // For a page this is the wizard's window, so dragging a page moves the whole wizard.
    QWidget *dragged = window();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || dragged->isMaximized() || dragged->isFullScreen())
            return false;
        // When the window system takes over the move, m_dragging stays false and the manual
        // branches below do nothing.
        if (dragged->windowHandle() && dragged->windowHandle()->startSystemMove())
            return true;
        m_dragging = true;
        // The grip point stays under the pointer: a press at (500, 300) on a window at (400, 250)
        // keeps (100, 50), so a pointer at (520, 310) moves the window to (420, 260).
        m_dragOffset = mouse->globalPosition().toPoint() - dragged->pos();
        return true;
    case QEvent::MouseMove:
        if (!m_dragging)
            return false;
        dragged->move(mouse->globalPosition().toPoint() - m_dragOffset);
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            return false;
        m_dragging = false;
        return true;
    default:
        return false;
    }
}

void WizardDialog::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, as when a minimised window is restored; it
    // neither restarts the early-input guard nor centres a box again.
    if (!event->spontaneous()) {
        m_painted = false;
        m_pressBeforeShow = g_lastPressTime;
    }
    if (!event->spontaneous() && m_look.frame == Frame::Captioned)
        setGeometry(CentredGeometryOver(parentWidget(), this));
    QDialog::showEvent(event);
    if (m_follower)
        m_follower->restart();
}

// Until the first drawing all user input is early; after it only mouse buttons can be. With a
// double-click interval of 400 ms and a last press at 10000 before the show, a press at 10250 is
// dropped and one at 10400 passes.
bool WizardDialog::IsEarlyInput(const QEvent *event) const
{
    if (!IsUserInput(event->type()))
        return false;
    if (!m_painted)
        return true;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    // Event times of one source only grow; a time from elsewhere (0, or
    // earlier than the last press) says nothing about a double-click.
    const ulong time = static_cast<const QInputEvent *>(event)->timestamp();
    return m_pressBeforeShow != 0 && time >= m_pressBeforeShow &&
           time - m_pressBeforeShow < ulong(QApplication::doubleClickInterval());
}

bool WizardDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Noted before the ownership test, because the first click of a double-click may land on
    // another window of the program.
    if (event->type() == QEvent::MouseButtonPress) {
        const ulong time = static_cast<const QInputEvent *>(event)->timestamp();
        if (time != 0)
            g_lastPressTime = time;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !IsOwnWidget(widget))
        return QDialog::eventFilter(watched, event);
    // Must come before the Enter handling, or an Enter meant for the previous page would reach
    // OnEnterKey here.
    if (IsEarlyInput(event))
        return true;
    if (IsDiscardedKey(event)) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Holding Enter down reports once; repeats, releases and Escape are swallowed without a
        // call.
        if (event->type() == QEvent::KeyPress && key->key() != Qt::Key_Escape && !key->isAutoRepeat())
            OnEnterKey(widget);
        return true;
    }
    // Tab and Shift+Tab go from control to control; inside a list they would
    // step from cell to cell and never leave it.
    if (IsTabKey(event)) {
        // The widget may be the list itself or a direct child such as its viewport, so the parent
        // is tried too. The key is not consumed: the list, with cell navigation off, lets it move
        // the focus.
        auto *list = qobject_cast<QAbstractItemView *>(widget);
        if (!list && widget->parentWidget())
            list = qobject_cast<QAbstractItemView *>(widget->parentWidget());
        if (list)
            list->setTabKeyNavigation(false);
    }
    const QEvent::Type type = event->type();
    // A drag under way takes its moves and release over controls too; otherwise a release there
    // would leave m_dragging set.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) &&
        (m_dragging || IsFreeSurface(widget)))
        return FilterDrag(event);
    return QDialog::eventFilter(watched, event);
}

void WizardDialog::paintEvent(QPaintEvent *)
{
    m_painted = true;
    QPainter painter(this);
    // The banner at its own size; on a wider page its last column goes on to
    // the right edge, so neither the picture nor the rule under it is stretched.
    const QSizeF drawn(m_look.size.width(), m_look.bannerHeight);
    m_banner->render(&painter, QRectF(QPointF(), drawn));
    // On a page 1100 wide with a 770 banner, the slice from 770 to 1100 is filled from the
    // picture's last column.
    if (width() > drawn.width()) {
        const QRectF whole = m_banner->viewBoxF();
        const QRectF rest(drawn.width(), 0, width() - drawn.width(), drawn.height());
        // The picture is drawn whole, stretched; only the slice shows.
        painter.setClipRect(rest);
        m_banner->setViewBox(QRectF(whole.right() - 1, whole.top(), 1, whole.height()));
        m_banner->render(&painter, rest);
        // The renderer is kept between paints, so without this the next paint would draw only the
        // last column.
        m_banner->setViewBox(whole);
        painter.setClipping(false);
    }
}

QPushButton *MakePictureButton(QWidget *parent, const QString &name, const QString &text, const QString &picture,
                               const QString &toolTip)
{
    auto *button = new QPushButton(QIcon(picture), text, parent);
    button->setObjectName(name);
    button->setIconSize(kPictureSize);
    button->setToolTip(toolTip);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one could become the
    // dialog's default button.
    button->setAutoDefault(false);
    button->setMinimumSize(96, 30);
    return button;
}

QFont ArialFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}
