// The export page's card preview against what a Convert then writes: for
// each version and the choices that change a card, the preview is the
// first card of the file the run writes, byte for byte as text.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "contact/fieldtable.h"
#include "guitestmain.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/scriptedprompts.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
// Record 1 is blank. The birthdays' column is read day first because of
// 25/12/1970 on the last row, past twenty dates that fit either order, also
// for 04/06/1964 on the first contact's row, unless an order is chosen.
// 491701234567 is a German number without its +, which only the region none
// puts back.
QByteArray Sheet()
{
    QByteArray sheet = "First Name;Last Name;Telefon;Geburtstag;Gruppe;Mail\n"
                       ";;;;;\n"
                       "J\xc3\xb6rg;M\xc3\xbcller;491701234567;04/06/1964;Verein;joerg@example.org\n";
    for (int i = 1; i <= 20; ++i)
        sheet += QByteArray("P;Q") + QByteArray::number(i) + ";;01/02/1980;;q@example.org\n";
    return sheet + "Ann;Lee;0171 2345678;25/12/1970;;ann@example.org\n";
}

// The first card of a file of cards, its lines apart as a text box shows them.
QString FirstCard(const QByteArray &cards)
{
    const qsizetype end = cards.indexOf("END:VCARD\r\n");
    return end < 0 ? QString() : QString::fromUtf8(cards.left(end + 9)).replace(QStringLiteral("\r\n"), u"\n"_qs);
}
} // namespace

class tst_CardPreview : public QObject, private WizardFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void previewShouldBeTheFirstCardTheRunWrites_data();
    void previewShouldBeTheFirstCardTheRunWrites();
    void longSheetsDatesShouldBeReadWhileThePageWaits();

private:
    template <typename T>
    T *Control(const char *name) const
    {
        return ControlOf<T>(m_page, name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QPointer<ExportPage> m_page;
};

void tst_CardPreview::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The system's date order, which decides nothing here, and UTF-8 cards.
    qputenv("LC_ALL", "C");
    captureRuns();
    QVERIFY(startWizard());
}

void tst_CardPreview::cleanup()
{
    const QString left = endWizard();
    QVERIFY(!m_page);
    QVERIFY2(left.isEmpty(), qPrintable(left));
    m_dir.reset();
}

void tst_CardPreview::previewShouldBeTheFirstCardTheRunWrites_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QString>("region");
    QTest::addColumn<int>("dateOrder"); // index in the Date order: box
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("saveBlank");
    QTest::addColumn<QStringList>("lines"); // what the preview must show

    QTest::newRow("2.1, numbers as typed")
        << QByteArray("version21") << QString() << 0 << QString() << false
        << QStringList{"VERSION:2.1", "TEL;TYPE=cell;TYPE=voice:+491701234567", "BDAY:19640604"};
    QTest::newRow("3.0, Germany, a group")
        << QByteArray("version30") << QStringLiteral("DE") << 0 << QStringLiteral("Freunde") << false
        << QStringList{"VERSION:3.0", "TEL;TYPE=cell,voice:491701234567", "CATEGORIES:Verein,Freunde", "BDAY:19640604"};
    // An order chosen is the order of every date column.
    QTest::newRow("4.0, month first chosen")
        << QByteArray("version40") << QStringLiteral("DE") << 2 << QString() << false
        << QStringList{"VERSION:4.0", "BDAY:19640406", "CATEGORIES:Verein"};
    QTest::newRow("4.0, blank rows saved")
        << QByteArray("version40") << QString() << 0 << QString() << true << QStringList{"VERSION:4.0"};
}

void tst_CardPreview::previewShouldBeTheFirstCardTheRunWrites()
{
    QFETCH(QByteArray, version);
    QFETCH(QString, region);
    QFETCH(int, dateOrder);
    QFETCH(QString, group);
    QFETCH(bool, saveBlank);
    QFETCH(QStringList, lines);

    const QString sheet = m_dir->filePath(QStringLiteral("kontakte.csv"));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Sheet());
    file.close();
    MappingPage *mapping = OpenMappingPage(wizard(), prompts(), sheet);
    QVERIFY(mapping);
    AddPair(mapping, 0, CatalogueIndexOf(Field::FirstName));
    AddPair(mapping, 1, CatalogueIndexOf(Field::LastName));
    AddPair(mapping, 2, CatalogueIndexOf(Field::MobilePhone));
    AddPair(mapping, 3, CatalogueIndexOf(Field::Birthday));
    AddPair(mapping, 4, CatalogueIndexOf(Field::Categories));
    AddPair(mapping, 5, CatalogueIndexOf(Field::Email1));
    ControlOf<QPushButton>(mapping, "next")->click();
    m_page = wizard().Export();
    QVERIFY(m_page);
    QVERIFY(WaitUntilDrawn(m_page));
    auto *preview = Control<QPlainTextEdit>("cardPreview");
    QVERIFY(preview->isReadOnly());
    QVERIFY(preview->isVisible());

    // Each choice shows at once, before any Convert.
    const QString first = preview->toPlainText();
    QVERIFY2(first.contains(QStringLiteral(":J\u00f6rg M\u00fcller\n")), qPrintable(first));
    Control<QRadioButton>(version.constData())->click();
    auto *regions = Control<QComboBox>("phoneRegion");
    regions->setCurrentIndex(regions->findData(region));
    Control<QComboBox>("dateOrder")->setCurrentIndex(dateOrder);
    Control<QLineEdit>("group")->setText(group);
    Control<QCheckBox>("saveBlank")->setChecked(saveBlank);
    const QString shown = preview->toPlainText();
    for (const QString &line : lines)
        QVERIFY2(shown.contains(line), qPrintable(line + u'\n' + shown));
    QCOMPARE(shown.contains(QStringLiteral("J\u00f6rg")), !saveBlank);

    // The run writes the same card first.
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    prompts().Clear();
    prompts().ChooseNextFolder(out);
    Control<QPushButton>("browseFolder")->click();
    Control<QCheckBox>("singleFile")->setChecked(true);
    QCOMPARE(preview->toPlainText(), shown);
    Control<QPushButton>("convert")->click();
    QVERIFY(QTest::qWaitFor([&] { return !prompts().Messages().isEmpty(); }, 20000));
    QFile cards(QDir(out).filePath(QStringLiteral("All Contacts.vcf")));
    QVERIFY(cards.open(QIODevice::ReadOnly));
    QCOMPARE(shown, FirstCard(cards.readAll()));
}

// More records than the page reads at once: the card shows once a worker
// has read the dates, for each date order chosen, and the page takes input meanwhile.
void tst_CardPreview::longSheetsDatesShouldBeReadWhileThePageWaits()
{
    QByteArray sheet = "First Name;Last Name;Geburtstag\nAnn;Lee;04/06/1964\n";
    for (int i = 0; i < 25000; ++i)
        sheet += "P;Q;01/02/1980\n";
    sheet += "Bob;Day;25/12/1970\n";
    const QString path = m_dir->filePath(QStringLiteral("lang.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(sheet);
    file.close();
    MappingPage *mapping = OpenMappingPage(wizard(), prompts(), path);
    QVERIFY(mapping);
    AddPair(mapping, 0, CatalogueIndexOf(Field::FirstName));
    AddPair(mapping, 2, CatalogueIndexOf(Field::Birthday));
    ControlOf<QPushButton>(mapping, "next")->click();
    m_page = wizard().Export();
    QVERIFY(m_page);
    auto *preview = Control<QPlainTextEdit>("cardPreview");
    QTRY_VERIFY_WITH_TIMEOUT(preview->toPlainText().contains(QStringLiteral("BDAY:19640604")), 10000);

    // Another order is read anew; going back to the first before it is read shows the first at once.
    auto *order = Control<QComboBox>("dateOrder");
    order->setCurrentIndex(2);
    QCOMPARE(preview->toPlainText(), QStringLiteral("Reading the sheet's dates\u2026"));
    order->setCurrentIndex(0);
    QVERIFY(preview->toPlainText().contains(QStringLiteral("BDAY:19640604")));
    order->setCurrentIndex(2);
    QTRY_VERIFY_WITH_TIMEOUT(preview->toPlainText().contains(QStringLiteral("BDAY:19640406")), 10000);
    // Choices that leave the dates as read show at once.
    Control<QRadioButton>("version40")->click();
    QVERIFY(preview->toPlainText().contains(QStringLiteral("VERSION:4.0")));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("BDAY:19640406")));
    order->setCurrentIndex(0);
    QTRY_VERIFY_WITH_TIMEOUT(preview->toPlainText().contains(QStringLiteral("BDAY:19640604")), 10000);
}

LUMORA_GUI_TEST_MAIN(tst_CardPreview)
#include "tst_cardpreview.moc"
