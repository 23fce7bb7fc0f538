// "Also send to an address book" on the export page, against a real
// Radicale started on loopback.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "convert/clock.h"
#include "davtestserver.h"
#include "guitestmain.h"
#include "pages/exportpage.h"
#include "pages/mappingpage.h"
#include "pages/scriptedprompts.h"
#include "pages/sourcepage.h"
#include "pages/wizardcontroller.h"
#include "pagetestsupport.h"

namespace {
const QString kCompleted = QStringLiteral("Conversion process completed for the selected excel file.");

QString LogText(const QString &folder)
{
    const QStringList logs = QDir(folder).entryList(QDir::Files);
    if (logs.size() != 1)
        return QStringLiteral("%1 logs").arg(logs.size());
    QFile file(QDir(folder).filePath(logs.constFirst()));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unreadable log");
    const QByteArray bytes = file.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
}
} // namespace

class tst_ExportUpload : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void contactsGoToTheChosenAddressBookOnce();
    void convertWaitsForAnAddressBookAndAWrongPasswordIsTold();

private:
    template <typename T>
    T *Control(const char *id) const
    {
        return ControlOf<T>(m_page, id);
    }
    void Prepare();
    void EnterAccount(const QString &password);
    [[nodiscard]] bool ConvertAndWait();

    std::unique_ptr<DavTestServer> m_server;
    std::unique_ptr<WizardController> m_wizard;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_logDir;
    std::unique_ptr<QTemporaryDir> m_outDir;
    QPointer<ExportPage> m_page;
};

void tst_ExportUpload::init()
{
    QString whyNot;
    m_server = DavTestServer::StartRadicale({}, whyNot);
    if (!m_server)
        QSKIP(qPrintable(whyNot));
    m_server->AddAddressBook(QStringLiteral("contacts"), QStringLiteral("Contacts"));
    m_server->AddAddressBook(QStringLiteral("work"), QStringLiteral("Work"));
    m_prompts = std::make_unique<ScriptedPrompts>();
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    m_logDir = std::make_unique<QTemporaryDir>();
    m_outDir = std::make_unique<QTemporaryDir>();
    ExportPage::SetClockForTesting(m_clock.get());
    ExportPage::SetLogFolderForTesting(m_logDir->path());
    m_wizard = std::make_unique<WizardController>();
    m_wizard->Source()->show();
}

void tst_ExportUpload::cleanup()
{
    m_wizard.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_page);
    ExportPage::SetClockForTesting(nullptr);
    ExportPage::SetLogFolderForTesting({});
    m_prompts.reset();
    m_server.reset();
}

void tst_ExportUpload::Prepare()
{
    MappingPage *mapping = OpenMappingPage(*m_wizard, *m_prompts, QStringLiteral("contacts.xlsx"));
    QVERIFY(mapping);
    // First Name, Last Name, E-mail Address.
    for (const auto &[column, field] : QList<QPair<int, int>>{{0, 0}, {1, 1}, {2, 8}}) {
        auto *columns = ControlOf<QComboBox>(mapping, "1003");
        auto *fields = ControlOf<QComboBox>(mapping, "1004");
        columns->setCurrentIndex(columns->findData(column));
        fields->setCurrentIndex(fields->findData(field));
        ControlOf<QPushButton>(mapping, "1005")->click();
    }
    m_prompts->AnswerNext(Prompts::Answer::Yes);
    ControlOf<QPushButton>(mapping, "1000")->click();
    m_page = m_wizard->Export();
    QVERIFY(m_page);
    // The page takes no input before it is drawn, as a user sees it first.
    QVERIFY(WaitUntilDrawn(m_page));
    m_prompts->Clear();
    m_prompts->ChooseNextFolder(m_outDir->path());
    QTest::mouseClick(Control<QPushButton>("1006"), Qt::LeftButton);
}

void tst_ExportUpload::EnterAccount(const QString &password)
{
    Control<QGroupBox>("1100")->setChecked(true);
    QTest::keyClicks(Control<QLineEdit>("1101"), m_server->Url());
    QTest::keyClicks(Control<QLineEdit>("1102"), m_server->User());
    QTest::keyClicks(Control<QLineEdit>("1103"), password);
}

bool tst_ExportUpload::ConvertAndWait()
{
    const qsizetype before = m_prompts->Messages().size();
    QTest::mouseClick(Control<QPushButton>("1002"), Qt::LeftButton);
    return QTest::qWaitFor([&] { return m_prompts->Messages().size() > before; }, 120000);
}

void tst_ExportUpload::contactsGoToTheChosenAddressBookOnce()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    EnterAccount(m_server->Password());
    auto *books = Control<QComboBox>("1105");
    QTest::mouseClick(Control<QPushButton>("1104"), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return books->count() == 2; }, 60000));
    QCOMPARE(Control<QLabel>("1107")->text(), QStringLiteral("2 address books found."));
    books->setCurrentIndex(books->findText(QStringLiteral("Work")));

    QVERIFY(ConvertAndWait());
    QCOMPARE(m_prompts->MessageTexts(),
             QStringList{kCompleted + QStringLiteral("\n\nAddress book \"Work\": 12 uploaded, 0 already in the "
                                                     "address book.")});
    QCOMPARE(QDir(m_outDir->path()).entryList(QDir::Files).size(), 12); // the files as before
    QCOMPARE(m_wizard->State().m_bBusy.load(), 0);
    QVERIFY(Control<QPushButton>("1024")->isEnabled());
    const QString log = LogText(m_logDir->path());
    QVERIFY2(log.contains(QStringLiteral("contact 1 uploaded\r\ncontact 2 uploaded\r\n")), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("contact 12 uploaded\r\n")));
    QVERIFY(!log.contains(m_server->Password()) && !log.contains(m_server->User()));
    const QString folder = m_server->Folder() + QStringLiteral("/collections/collection-root/alice/work");
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.vcf")}, QDir::Files).size(), 12);

    // Again: nothing is duplicated.
    m_prompts->Clear();
    QVERIFY(ConvertAndWait());
    QCOMPARE(m_prompts->MessageTexts(),
             QStringList{kCompleted + QStringLiteral("\n\nAddress book \"Work\": 0 uploaded, 12 already in the "
                                                     "address book.")});
    QVERIFY(LogText(m_logDir->path()).contains(QStringLiteral("contact 7 already in the address book\r\n")));
    QCOMPARE(QDir(folder).entryList({QStringLiteral("*.vcf")}, QDir::Files).size(), 12);
}

void tst_ExportUpload::convertWaitsForAnAddressBookAndAWrongPasswordIsTold()
{
    Prepare();
    if (QTest::currentTestFailed())
        return;
    EnterAccount(QStringLiteral("wrong-password"));
    QVERIFY(ConvertAndWait());
    QCOMPARE(m_prompts->MessageTexts(),
             QStringList{QStringLiteral("Please press \"Find Address Books\" and choose an address book, or untick "
                                        "\"Also send to an address book\".")});
    QVERIFY(QDir(m_outDir->path()).entryList(QDir::Files).isEmpty());

    QTest::mouseClick(Control<QPushButton>("1104"), Qt::LeftButton);
    auto *status = Control<QLabel>("1107");
    QVERIFY(QTest::qWaitFor([&] { return status->text().contains(QLatin1String("refused")); }, 60000));
    QCOMPARE(status->text(), QStringLiteral("The server refused the user name or password."));
    QCOMPARE(Control<QComboBox>("1105")->count(), 0);

    // Unticked, Convert writes the files alone.
    m_prompts->Clear();
    Control<QGroupBox>("1100")->setChecked(false);
    QVERIFY(ConvertAndWait());
    QCOMPARE(m_prompts->MessageTexts(), QStringList{kCompleted});
}

LUMORA_GUI_TEST_MAIN(tst_ExportUpload)
#include "tst_exportupload.moc"
