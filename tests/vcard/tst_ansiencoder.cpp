/*
 * Tests the encoder that turns a QString into the bytes of a charset, chosen by name or taken from
 * the locale. A table drives the named charsets through single-byte, multi-byte and stateful
 * encodings, with "?" for characters the charset lacks. The locale tests steer the choice through
 * LC_ALL and LOCPATH, which belong to the whole process, so they are put back to fixed values
 * between tests.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "vcard/ansiencoder.h"

class TestAnsiEncoder : public QObject {
    Q_OBJECT

private slots:
    void shouldEncodeInNamedCharset_data();
    void shouldEncodeInNamedCharset();
    void shouldRefuseUnknownCharset();
    void shouldTakeUtf8ForCAndPosix_data();
    void shouldTakeUtf8ForCAndPosix();
    void shouldTakeLocaleCharset();
    void cleanup();
};

// Qt Test calls this after each test and each data row, also when one fails or is skipped, so a
// private or missing locale does not reach the next one.
void TestAnsiEncoder::cleanup()
{
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LOCPATH");
}

void TestAnsiEncoder::shouldEncodeInNamedCharset_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("latin-1 ascii") << QByteArray("ISO-8859-1") << "+1 555-0100" << QByteArray("+1 555-0100");
    QTest::newRow("latin-1 e acute is one byte")
        << QByteArray("ISO-8859-1") << QString::fromUtf8("é") << QByteArray("\xE9");
    QTest::newRow("latin-1 CJK becomes ?") << QByteArray("ISO-8859-1") << QString::fromUtf8("中") << QByteArray("?");
    QTest::newRow("latin-1 mixed") << QByteArray("ISO-8859-1") << QString::fromUtf8("Tél 中 555")
                                   << QByteArray("T\xE9l ? 555");
    // The emoji takes two QChars but is one character, so it must give one "?" and not two.
    QTest::newRow("latin-1 surrogate pair is one ?")
        << QByteArray("ISO-8859-1") << QString::fromUtf8("a😀b") << QByteArray("a?b");
    // Half a pair is no character at all; it still has to give "?" and not an error or an empty
    // result.
    QTest::newRow("latin-1 lone surrogate") << QByteArray("ISO-8859-1") << QString(QChar(0xD800)) << QByteArray("?");
    // The expected literal is split because a hex escape takes in all hex digits that follow:
    // "\x805" would be read as one escape too large for a char.
    QTest::newRow("windows-1252 euro") << QByteArray("WINDOWS-1252") << QString::fromUtf8("€5")
                                       << QByteArray("\x80"
                                                     "5");
    QTest::newRow("shift_jis two bytes") << QByteArray("SHIFT_JIS") << QString::fromUtf8("中x")
                                         << QByteArray("\x92\x86x");
    // A stateful set: the "?" must follow the shift back to ASCII.
    QTest::newRow("iso-2022-jp shift before ?")
        << QByteArray("ISO-2022-JP") << QString::fromUtf8("中é") << QByteArray("\x1B$BCf\x1B(B?");
    // Text that ends in the two-byte set still needs the closing ESC ( B, so that whatever is
    // appended is read as ASCII.
    QTest::newRow("iso-2022-jp closing shift")
        << QByteArray("ISO-2022-JP") << QString::fromUtf8("中") << QByteArray("\x1B$BCf\x1B(B");
    QTest::newRow("utf-8 by name") << QByteArray("utf8") << QString::fromUtf8("中é") << QByteArray("中é");
    QTest::newRow("empty") << QByteArray("ISO-8859-1") << QString() << QByteArray();
}

void TestAnsiEncoder::shouldEncodeInNamedCharset()
{
    QFETCH(QByteArray, charset);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);

    Expected<AnsiEncoder, QString> encoder = AnsiEncoder::ForCharset(charset);
    QVERIFY2(encoder, qPrintable(encoder ? QString() : encoder.Error()));
    QCOMPARE(encoder.Value().ToAnsi(text), expected);
    // The converter's shift state must not leak into the next value.
    QCOMPARE(encoder.Value().ToAnsi(text), expected);
}

void TestAnsiEncoder::shouldRefuseUnknownCharset()
{
    const Expected<AnsiEncoder, QString> encoder = AnsiEncoder::ForCharset("NO-SUCH-CHARSET");
    QVERIFY(!encoder);
    QVERIFY(encoder.Error().contains("NO-SUCH-CHARSET"));
}

void TestAnsiEncoder::shouldTakeUtf8ForCAndPosix_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C") << QByteArray("C");
    QTest::newRow("POSIX") << QByteArray("POSIX");
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
    // A locale that cannot be loaded also ends in UTF-8; the ISO-8859-1 in its name is not picked
    // up.
    QTest::newRow("not installed") << QByteArray("xx_YY.ISO-8859-1");
}

void TestAnsiEncoder::shouldTakeUtf8ForCAndPosix()
{
    QFETCH(QByteArray, locale);
    // Must come before FromLocale, since the encoder's charset is settled there.
    qputenv("LC_ALL", locale);
    const AnsiEncoder encoder = AnsiEncoder::FromLocale();
    QCOMPARE(encoder.CharsetName(), QByteArray("UTF-8"));
    QCOMPARE(encoder.ToAnsi(QString::fromUtf8("中é")), QByteArray("中é"));
}

void TestAnsiEncoder::shouldTakeLocaleCharset()
{
    // A Latin-1 locale compiled into a private folder, so the test does not
    // depend on which locales the machine has installed.
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        QSKIP("localedef is not available");
    QTemporaryDir localeDir;
    QVERIFY(localeDir.isValid());
    QProcess compile;
    // "-i" names the locale source and "-f" the charset. The last part of the output path becomes
    // the locale's name, so it has to match the value given to LC_ALL below.
    compile.start(localedef, {QStringLiteral("-i"), QStringLiteral("en_US"), QStringLiteral("-f"),
                              QStringLiteral("ISO-8859-1"), localeDir.filePath(QStringLiteral("en_US.ISO-8859-1"))});
    // localedef exits with 1 for mere warnings; the compiled locale is what counts.
    const QString compiled = localeDir.filePath(QStringLiteral("en_US.ISO-8859-1/LC_CTYPE"));
    // A missing locale source is a gap in the machine and not in the encoder, so the test is
    // skipped instead of failed. The wait is limited to 60 seconds.
    if (!compile.waitForFinished(60000) || !QFile::exists(compiled))
        QSKIP("the en_US locale source is not installed");

    // LOCPATH makes the C library look for locales in the temporary folder. Without it the name in
    // LC_ALL would be found only if the machine had that locale installed.
    qputenv("LOCPATH", localeDir.path().toLocal8Bit());
    qputenv("LC_ALL", "en_US.ISO-8859-1");
    const AnsiEncoder encoder = AnsiEncoder::FromLocale();
    QCOMPARE(encoder.CharsetName(), QByteArray("ISO-8859-1"));
    QCOMPARE(encoder.ToAnsi(QString::fromUtf8("é中")), QByteArray("\xE9?"));
}

QTEST_GUILESS_MAIN(TestAnsiEncoder)
#include "tst_ansiencoder.moc"
