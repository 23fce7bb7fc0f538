#include "commandrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// What the command line says of the dates it reads, and of what it left out.
class TestDateCommand : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shouldTellWhatWasNotWrittenOnStandardError();
    void shouldStayQuietWhenNothingWasLeftOut();

private:
    [[nodiscard]] QString WriteCsv(const QByteArray &rows) const;
    [[nodiscard]] QString Output() const { return m_dir->filePath(QStringLiteral("out")); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
CommandRun Convert(const QStringList &arguments, const QStringList &environment = {})
{
    return RunConvertCommand(QStringLiteral(LUMORA_CONVERT), QStringList{QStringLiteral("convert")} + arguments,
                             environment);
}
} // namespace

void TestDateCommand::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("out")));
}

QString TestDateCommand::WriteCsv(const QByteArray &rows) const
{
    const QString path = m_dir->filePath(QStringLiteral("sheet.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rows) != rows.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestDateCommand::shouldTellWhatWasNotWrittenOnStandardError()
{
    const QString sheet = WriteCsv("Name,Birthday\nAnn Lee,soon\nBob Ray,1985-03-14\nCy Dee,later\n");
    const CommandRun run = Convert({sheet, "--output", Output(), "--map", "auto"});
    QCOMPARE(run.exitCode, 0);
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(QStringLiteral("lumora-convert: not written or changed:\n"
                                         "  2 dates could not be read and were not written\n")),
             run.err.constData());
    // The counts line stays on standard output, alone.
    QVERIFY(!QString::fromUtf8(run.out).contains(QStringLiteral("not written")));
}

void TestDateCommand::shouldStayQuietWhenNothingWasLeftOut()
{
    const QString sheet = WriteCsv("Name,Birthday\nAnn Lee,1985-03-14\n");
    const CommandRun run = Convert({sheet, "--output", Output(), "--map", "auto"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(!run.err.contains("not written"), run.err.constData());
    const CommandRun quiet =
        Convert({WriteCsv("Name,Birthday\nAnn Lee,soon\n"), "--output", Output(), "--map", "auto", "--quiet"});
    QCOMPARE(quiet.exitCode, 0);
    QCOMPARE(quiet.err, QByteArray());
}

QTEST_GUILESS_MAIN(TestDateCommand)
#include "tst_datecommand.moc"
