// Text from outside made safe to print, and a password wiped where it lies.
#include "core/printabletext.h"
#include "core/secretmemory.h"

#include <QTest>

class PrintableTextTest : public QObject {
    Q_OBJECT

private slots:
    void controlsAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("Work – Büro 🙂") << QStringLiteral("Work – Büro 🙂");
        QTest::newRow("tab, newline, return") << QStringLiteral("a\tb\nc\rd") << QStringLiteral("a\\tb\\nc\\rd");
        QTest::newRow("ESC CSI and BEL") << QStringLiteral("\x1b[2Jx\x07") << QStringLiteral("\\x1B[2Jx\\x07");
        QTest::newRow("NUL and DEL") << QString(QChar(0)) + QStringLiteral("a\x7f") << QStringLiteral("\\x00a\\x7F");
        QTest::newRow("C1 CSI and OSC") << QStringLiteral("\u009b31m\u009d0;t\u009c")
                                        << QStringLiteral("\\u009B31m\\u009D0;t\\u009C");
        QTest::newRow("right-to-left override")
            << QStringLiteral("abc\u202Egpj.exe") << QStringLiteral("abc\\u202Egpj.exe");
        // Since a backslash is not doubled, a real tab and a typed backslash with t look alike:
        // the result is for showing and cannot be turned back.
        QTest::newRow("backslash kept") << QStringLiteral("C:\\dav") << QStringLiteral("C:\\dav");
    }
    void controlsAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(PrintableText(text), shown);
    }

    void longTextIsCutWithAMark()
    {
        QCOMPARE(PrintableText(QString(500, u'x'), 10), QString(10, u'x') + u'…');
        // Exactly at the limit nothing is cut and no mark is added.
        QCOMPARE(PrintableText(QStringLiteral("0123456789"), 10), QStringLiteral("0123456789"));
        // An emoji is two UTF-16 units: never cut between them.
        const QString cut = PrintableText(QStringLiteral("abc🙂def"), 4);
        // The limit of 4 falls inside the emoji, units 4 and 5. It is kept whole, so 5 units and
        // the mark remain, more than the limit.
        QCOMPARE(cut, QStringLiteral("abc🙂…"));
    }

    void wipingReachesEveryCopyThatShares()
    {
        QString typed = QStringLiteral("pass") + QString::number(4711); // on the heap
        const QString shared = typed;
        WipeSecret(typed);
        QVERIFY(typed.isEmpty());
        // Still 8 characters, now all zero: the wipe wrote into the shared buffer instead of into
        // a copy of its own.
        QCOMPARE(shared.size(), 8);
        QCOMPARE(shared, QString(8, QChar(0)));
        QString literal = QStringLiteral("literal"); // not writable, and no secret
        WipeSecret(literal);
        QVERIFY(literal.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PrintableTextTest)
#include "tst_printabletext.moc"
