// Where the pages and their boxes appear on a real X server under a window
// manager, fresh from the start: run by run-with-window-manager.sh, which
// starts Xvfb and openbox for it.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <optional>

#include "guitestmain.h"
#include "pages/sourcepage.h"
#include "pages/userprompts.h"
#include "pages/windowplacement.h"
#include "pages/wizardcontroller.h"
#include "pages/wizardwindow.h"
#include "pagetestsupport.h"

namespace {
// Limit for a single wait. Showing the page for the first time gets twice as long.
constexpr int kWaitMs = 5000;

// The top-left corner of the widget where the X server really shows it.
std::optional<QPoint> RealPosition(QWidget *widget)
{
    // Only the window's corner is asked of the X server. The widget's offset inside the window
    // comes from Qt, which knows it without the server, so a stale window position in Qt cannot
    // slip into the result.
    const std::optional<QPoint> window = ShownPosition(widget->window()->windowHandle());
    if (!window)
        return std::nullopt;
    return *window + widget->mapTo(widget->window(), QPoint(0, 0));
}

// Keeps events running while it polls. On a timeout it warns and returns a point far off any
// screen, so the caller's comparison fails instead of reading an empty optional.
QPoint WaitForRealPosition(QWidget *widget)
{
    std::optional<QPoint> position;
    if (!QTest::qWaitFor([&] { return (position = RealPosition(widget)).has_value(); }, kWaitMs))
        qWarning("%s never showed", widget->metaObject()->className());
    return position.value_or(QPoint(-100000, -100000));
}

// Blocks until the tool has ended. A tool that cannot be started or crashes gives a negative
// result, so that also counts as failure.
bool Xdo(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Takes screen coordinates, not coordinates inside the page.
bool XdoMoveTo(QPoint point)
{
    return Xdo({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

// Sees every press of the application before the wizard's own filter does.
class PressWatch : public QObject {
public:
    // Of several filters on one object Qt asks the latest first, so this must be created after the
    // wizard.
    PressWatch() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The native window receives the press before the widget does and is left out here. A
        // press that travels up to parent widgets may still be counted more than once, so only
        // "more than none" is a usable test.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            ++presses;
        return false;
    }
    int presses = 0;
};
} // namespace

class tst_Placement : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshPageShouldKnowWhereItStands_data();
    void freshPageShouldKnowWhereItStands();
    void helpMenuShouldDropUnderTheButton();
    void boxShouldOpenCentredOverThePage_data();
    void boxShouldOpenCentredOverThePage();
    void firstDragShouldMoveThePageByThePointersWay();
    void nextPageShouldShowInTheSameWindow();
    void windowShouldGrowWithThePageButNotShrinkBelowIt();
    void nextStartShouldOpenWhereTheWindowWasLeft();

private:
    SourcePage *m_page = nullptr;
    WizardWindow *m_window = nullptr;
};

void tst_Placement::initTestCase()
{
    // A failure here makes Qt Test skip all the tests of the class, so they never compare
    // positions the server cannot supply.
    QVERIFY2(CanAskShownPosition(), "needs an X server: QT_QPA_PLATFORM=xcb");
}

void tst_Placement::init()
{
    // The real prompts: boxes are among the windows whose places are checked.
    // A wizard left by an init that failed goes first.
    QVERIFY2(startWizard(Prompting::Real, 2 * kWaitMs), "the page never showed");
    m_page = wizard().Source();
    m_window = wizard().Window();
}

void tst_Placement::cleanup()
{
    m_page = nullptr;
    m_window = nullptr;
    const QString left = endWizard();
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

void tst_Placement::freshPageShouldKnowWhereItStands_data()
{
    // Every start is a new window for the window manager to place; the
    // stale position came on some starts only.
    QTest::addColumn<int>("start");
    // The number is not fetched by the test. The eight rows are there to run init and cleanup
    // eight times.
    for (int start = 1; start <= 8; ++start)
        QTest::addRow("start %d", start) << start;
}

void tst_Placement::freshPageShouldKnowWhereItStands()
{
    const QPoint real = WaitForRealPosition(m_window);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->mapToGlobal(QPoint(0, 0)), real, kWaitMs);
    QCOMPARE(m_window->windowHandle()->geometry().topLeft(), real);
    QCOMPARE(m_window->geometry().topLeft(), real);
    // A first start on a screen with room opens large enough for the
    // previews to show what they hold.
    QCOMPARE(m_window->size(), QSize(1100, 750));

    // Centred on the screen.
    const QRect available = m_window->screen()->availableGeometry();
    const QPoint offCentre = QRect(real, m_window->size()).center() - available.center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void tst_Placement::helpMenuShouldDropUnderTheButton()
{
    auto *help = m_page->findChild<QPushButton *>(QStringLiteral("help"));
    QVERIFY(help && help->menu());
    QMenu *menu = help->menu();
    const QPoint button = WaitForRealPosition(help);

    std::optional<QPoint> menuAt;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, menu, [&] {
        if (!menu->isVisible())
            return;
        if ((menuAt = RealPosition(menu)))
            menu->close();
    });
    poll.start();
    QTimer::singleShot(kWaitMs, menu, &QMenu::close);
    QTest::mouseClick(help, Qt::LeftButton);
    poll.stop();

    QVERIFY2(menuAt, "the menu never showed");
    QCOMPARE(*menuAt, button + QPoint(0, help->height()));
}

void tst_Placement::boxShouldOpenCentredOverThePage_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("message box") << "message";
    QTest::newRow("file chooser") << "chooser";
    QTest::newRow("about box") << "about";
}

void tst_Placement::boxShouldOpenCentredOverThePage()
{
    QFETCH(QString, box);
    const QPoint page = WaitForRealPosition(m_page);

    std::optional<QRect> boxAt;
    OnNextModal([&](QWidget *modal) {
        const QPoint at = WaitForRealPosition(modal);
        boxAt = QRect(at, modal->size());
        modal->close();
    });
    if (box == QLatin1String("message"))
        Prompts::ShowMessage(m_page,
                             QStringLiteral("Please select excel file path to continue the conversion process."));
    else if (box == QLatin1String("chooser"))
        Prompts::ChooseOpenFile(m_page, SourcePage::kWorkbookFilters);
    else
        m_page->findChild<QAction *>(QStringLiteral("showAbout"))->trigger();

    QVERIFY2(boxAt, "no box opened");
    const QPoint offCentre = boxAt->center() - QRect(page, m_page->size()).center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off centre by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void tst_Placement::firstDragShouldMoveThePageByThePointersWay()
{
    const QPoint start = WaitForRealPosition(m_window);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->mapToGlobal(QPoint(0, 0)), start, kWaitMs);
    QWidget *freeSurface = m_page->findChild<QLabel *>(QStringLiteral("recordsLabel"));
    const QPoint grab = WaitForRealPosition(freeSurface) + QPoint(5, 5);
    const QPoint way(40, 20);

    PressWatch presses;
    QVERIFY(XdoMoveTo(grab));
    QVERIFY(Xdo({QStringLiteral("mousedown"), QStringLiteral("1")}));
    QTRY_VERIFY_WITH_TIMEOUT(presses.presses > 0, kWaitMs);
    // The window manager takes the move over once it has the page's request;
    // until then pointer motion is lost, so the pointer goes on moving until
    // the page does. Where the page ends depends only on where the pointer does.
    bool moved = false;
    for (int step = 0; step < 200 && !moved; ++step) {
        QVERIFY(XdoMoveTo(grab + way + QPoint(step % 2, 0)));
        moved = QTest::qWaitFor([&] { return RealPosition(m_window) != start; }, 20);
    }
    QVERIFY(XdoMoveTo(grab + way));
    QVERIFY(Xdo({QStringLiteral("mouseup"), QStringLiteral("1")}));
    QVERIFY2(moved, "the page did not follow the pointer");

    QTRY_COMPARE_WITH_TIMEOUT(RealPosition(m_window), std::optional<QPoint>(start + way), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->mapToGlobal(QPoint(0, 0)), start + way, kWaitMs);
}

void tst_Placement::nextPageShouldShowInTheSameWindow()
{
    const QPoint window = WaitForRealPosition(m_window);
    auto *next = new WizardDialog(m_window->PageHolder(), WizardDialog::kPageLook);
    next->setObjectName(QStringLiteral("mappingPage"));
    m_window->ShowPage(next);
    QVERIFY(!m_page->isVisible());
    QCOMPARE(next->window(), m_window);
    QCOMPARE(WaitForRealPosition(next), window);
    QCOMPARE(WaitForRealPosition(m_window), window);
    m_window->ShowPage(m_page);
    delete next;
}

void tst_Placement::windowShouldGrowWithThePageButNotShrinkBelowIt()
{
    WaitForRealPosition(m_window);
    const QString id = QString::number(m_window->winId());
    QWidget *preview = m_page->findChild<QWidget *>(QStringLiteral("preview"));

    // As a user drags the window's corner far in, then out, then in again.
    QVERIFY(Xdo({QStringLiteral("windowsize"), id, QStringLiteral("300"), QStringLiteral("200")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(770, 496), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->size(), QSize(770, 496), kWaitMs);
    const QSize firstPreview = preview->size();
    QVERIFY(Xdo({QStringLiteral("windowsize"), id, QStringLiteral("1100"), QStringLiteral("750")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(1100, 750), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->size(), QSize(1100, 750), kWaitMs);
    // The preview takes the room gained.
    QCOMPARE(preview->size(), firstPreview + QSize(1100 - 770, 750 - 496));

    QVERIFY(Xdo({QStringLiteral("windowsize"), id, QStringLiteral("300"), QStringLiteral("200")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(770, 496), kWaitMs);
    QCOMPARE(preview->size(), firstPreview);

    // Maximised, it takes the screen; the page fills it.
    m_window->showMaximized();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->width() > 1100, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_page->size(), m_window->size(), kWaitMs);
    m_window->showNormal();
}

void tst_Placement::nextStartShouldOpenWhereTheWindowWasLeft()
{
    WaitForRealPosition(m_window);
    const QRect left(QPoint(60, 70), QSize(900, 600));
    m_window->setGeometry(left);
    QTRY_COMPARE_WITH_TIMEOUT(RealPosition(m_window), std::optional<QPoint>(left.topLeft()), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), left.size(), kWaitMs);

    // The next run of the program: a new wizard with what the last one remembered.
    QVERIFY(endWizard().isEmpty());
    QVERIFY(startWizard(Prompting::Real, 2 * kWaitMs, Remembering::Keep));
    m_window = wizard().Window();
    m_page = wizard().Source();
    QCOMPARE(WaitForRealPosition(m_window), left.topLeft());
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), left.size(), kWaitMs);
}

LUMORA_GUI_TEST_MAIN(tst_Placement)
#include "tst_placement.moc"
