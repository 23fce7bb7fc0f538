// Opening the guide or a web page through the desktop: success is what
// xdg-open answers, not that it started.
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include "guitestmain.h"
#include "pages/desktopopen.h"

class tst_DesktopOpen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openedShouldBeWhatTheDesktopAnswers_data();
    void openedShouldBeWhatTheDesktopAnswers();
};

void tst_DesktopOpen::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        QSKIP("xdg-open is not installed (scripts/install-deps.sh installs xdg-utils)");
    // No desktop of its own: xdg-open takes the browser the environment names.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(name);
}

void tst_DesktopOpen::openedShouldBeWhatTheDesktopAnswers_data()
{
    QTest::addColumn<QString>("browser");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a browser that opens it") << "true" << true;
    QTest::newRow("a browser that fails") << "false" << false;
    QTest::newRow("no browser at all") << "no-such-browser-anywhere" << false;
}

void tst_DesktopOpen::openedShouldBeWhatTheDesktopAnswers()
{
    QFETCH(QString, browser);
    QFETCH(bool, opened);
    const QString found = QStandardPaths::findExecutable(browser);
    qputenv("BROWSER", (found.isEmpty() ? browser : found).toLocal8Bit());
    QCOMPARE(OpenOnDesktop(QUrl(QStringLiteral("https://example.invalid/guide.html"))), opened);
}

LUMORA_GUI_TEST_MAIN(tst_DesktopOpen)
#include "tst_desktopopen.moc"
