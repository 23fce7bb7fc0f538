#include "contact/fieldcatalogue.h"
#include "fieldlists.h"
#include "mapping/mappingfile.h"
#include "mapping/mappingfit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray MappingWith(const QByteArray &pairs, const QByteArray &version = "1")
{
    return R"({"format": "Tessmark Lumora column mapping", "version": )" + version + R"(, "pairs": )" + pairs + "}";
}
} // namespace

class TestMappingFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shouldReadBackWhatWasWritten();
    void shouldKeepTheSheetTheMappingWasMadeOn();
    void shouldSaveRowsByNameAndFitThemOnTheNextSheet();
    void shouldSayWhatDidNotFit_data();
    void shouldSayWhatDidNotFit();
    void shouldRefuseDamagedAndForeignFiles_data();
    void shouldRefuseDamagedAndForeignFiles();
    void shouldRefuseMissingAndOversizedFiles();
    void shouldReportAFileThatCannotBeWritten();
};

void TestMappingFile::shouldReadBackWhatWasWritten()
{
    const SavedMapping mapping{
        {QStringLiteral("E-mail \"work\""), QStringLiteral("Email Address")},
        {QString::fromUtf8("Straße\\Nr."), QStringLiteral("Home Street")},
        {QString(), QStringLiteral("Notes")},
        {QString::fromUtf8("電話 😀"), QStringLiteral("Spouse/Partner Name")},
        {QStringLiteral("Phone"), QStringLiteral("Home Number"), 2},
        {QStringLiteral("WhatsApp"), QStringLiteral("Custom Phone"), 0, QString::fromUtf8("Whats\"App\" 📱")},
        {QStringLiteral("Phone 1 - Value"), QStringLiteral("Custom Phone"), 0, QString(),
         QStringLiteral("Phone 1 - Type")},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.json"));
    QCOMPARE(WriteMappingFile(path, mapping), QString());
    const Expected<SavedMapping, QString> read = ReadMappingFile(path);
    QVERIFY2(read.HasValue(), read ? "" : qPrintable(read.Error()));
    QCOMPARE(read.Value(), mapping);

    // Saving again replaces the whole file.
    QCOMPARE(WriteMappingFile(path, SavedMapping{}), QString());
    QCOMPARE(ReadMappingFile(path).Value(), SavedMapping{});
}

void TestMappingFile::shouldKeepTheSheetTheMappingWasMadeOn()
{
    const SavedMapping mapping{{QStringLiteral("Name"), QStringLiteral("Full Name")}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("members.json"));
    QCOMPARE(WriteMappingFile(path, mapping, QString::fromUtf8("Mitglieder 2026 ✓")), QString());
    QString sheet;
    const Expected<SavedMapping, QString> read = ReadMappingFile(path, &sheet);
    QVERIFY(read.HasValue());
    QCOMPARE(read.Value(), mapping);
    QCOMPARE(sheet, QString::fromUtf8("Mitglieder 2026 ✓"));

    // A file saved before mappings named their sheet reads as it did.
    sheet = QStringLiteral("left over");
    const Expected<SavedMapping, QString> old =
        ParseMappingFile(MappingWith(R"([{"column": "Name", "field": "Full Name"}])"), &sheet);
    QVERIFY(old.HasValue());
    QCOMPARE(old.Value(), mapping);
    QVERIFY(sheet.isEmpty());
    // Without a sheet to name, none is written.
    QVERIFY(!MappingFileBytes(mapping).contains("\"sheet\""));
}

void TestMappingFile::shouldSaveRowsByNameAndFitThemOnTheNextSheet()
{
    const FieldList columns = ColumnsOf({"Name", "Email", "Phone"});
    const FieldMappingList rows{{1, 8}, {0, 3}, {2, 39}};
    const SavedMapping saved = SavedMappingOf(rows, columns);
    QCOMPARE(saved, (SavedMapping{{"Email", "Email Address"}, {"Name", "Full Name"}, {"Phone", "Mobile Number"}}));
    // A repeated name is saved with the occurrence of each column.
    const FieldList twoPhones = ColumnsOf({"Phone", "Name", "Phone"});
    QCOMPARE(SavedMappingOf({{2, 34}, {0, 39}}, twoPhones),
             (SavedMapping{{"Phone", "Home Number", 2}, {"Phone", "Mobile Number", 1}}));
    // Two columns share a custom field, one under a label of its own; a
    // kind column is saved by its name and found again by it.
    const FieldList custom = ColumnsOf({"Kind", "Value", "Hobby", "Pet"});
    const int customText = CatalogueIndexOf(Field::CustomText);
    const int customPhone = CatalogueIndexOf(Field::CustomPhone);
    const FieldMappingList customRows{{1, customPhone, {}, 0}, {2, customText}, {3, customText, "Animal"}};
    const SavedMapping customSaved = SavedMappingOf(customRows, custom);
    QCOMPARE(customSaved, (SavedMapping{{"Value", "Custom Phone", 0, {}, "Kind"},
                                        {"Hobby", "Custom Text"},
                                        {"Pet", "Custom Text", 0, "Animal"}}));
    const MappingFit customFit = FitMapping(customSaved, ColumnsOf({"Pet", "Hobby", "Value", "Kind"}), Catalogue());
    QCOMPARE(customFit.pairs, (FieldMappingList{{2, customPhone, {}, 3}, {1, customText}, {0, customText, "Animal"}}));
    QVERIFY(customFit.notFitted.isEmpty());
    const MappingFit noKind = FitMapping(customSaved, ColumnsOf({"Value"}), Catalogue());
    QCOMPARE(noKind.notFitted.value(0),
             QStringLiteral("\"Value\" to \"Custom Phone\": the sheet has no column \"Kind\" for its kinds"));

    // The next export orders its columns differently and spells one apart;
    // a field name written another way still finds its field.
    SavedMapping edited = saved;
    edited[2].field = QStringLiteral("MOBILE NUMBER");
    const FieldList nextColumns = ColumnsOf({"Phone", "E-MAIL", "Name", "Extra"});
    const MappingFit fit = FitMapping(edited, nextColumns, Catalogue());
    QCOMPARE(fit.pairs, (FieldMappingList{{1, 8}, {2, 3}, {0, 39}}));
    QCOMPARE(fit.notFitted, QStringList());
}

void TestMappingFile::shouldSayWhatDidNotFit_data()
{
    QTest::addColumn<SavedMapping>("saved");
    QTest::addColumn<FieldMappingList>("pairs");
    QTest::addColumn<QStringList>("notFitted");

    // The sheet: Name, Email, Email, Notes; "Notes" (column 3) and the field
    // "Birthday" (57) are already paired.
    QTest::newRow("all fit") << SavedMapping{{"Name", "Full Name"}} << FieldMappingList{{0, 3}} << QStringList();
    QTest::newRow("no such column") << SavedMapping{{"Phone", "Mobile Number"}, {"Name", "Full Name"}}
                                    << FieldMappingList{{0, 3}}
                                    << QStringList{"\"Phone\" to \"Mobile Number\": the sheet has no such column"};
    QTest::newRow("column already paired") << SavedMapping{{"Notes", "Notes"}} << FieldMappingList{}
                                           << QStringList{"\"Notes\" to \"Notes\": the column is already paired"};
    QTest::newRow("no such field") << SavedMapping{{"Name", "Nickname2"}} << FieldMappingList{}
                                   << QStringList{"\"Name\" to \"Nickname2\": there is no such contact field"};
    QTest::newRow("field already paired") << SavedMapping{{"Name", "Birthday"}} << FieldMappingList{}
                                          << QStringList{"\"Name\" to \"Birthday\": the field is already paired"};
    QTest::newRow("one field twice in the file")
        << SavedMapping{{"Name", "Full Name"}, {"Email", "Full Name"}} << FieldMappingList{{0, 3}}
        << QStringList{"\"Email\" to \"Full Name\": the field is already paired"};
    // Without an occurrence, two columns of one name take the pairs in column order.
    QTest::newRow("repeated column name")
        << SavedMapping{{"Email", "Email Address"}, {"Email", "Email Address2"}, {"Email", "Email Address3"}}
        << FieldMappingList{{1, 8}, {2, 9}}
        << QStringList{"\"Email\" to \"Email Address3\": the column is already paired"};
    // With one, each goes to its own column whatever the row order.
    QTest::newRow("repeated column name, occurrences")
        << SavedMapping{{"Email", "Email Address2", 2}, {"Email", "Email Address", 1}}
        << FieldMappingList{{2, 9}, {1, 8}} << QStringList();
    QTest::newRow("occurrence beyond the sheet")
        << SavedMapping{{"Email", "Email Address3", 3}} << FieldMappingList{}
        << QStringList{"\"Email\" to \"Email Address3\": the sheet has no such column"};
    QTest::newRow("occurrence already paired")
        << SavedMapping{{"Notes", "Email Address", 1}} << FieldMappingList{}
        << QStringList{"\"Notes\" to \"Email Address\": the column is already paired"};
}

void TestMappingFile::shouldSayWhatDidNotFit()
{
    QFETCH(SavedMapping, saved);
    QFETCH(FieldMappingList, pairs);
    QFETCH(QStringList, notFitted);
    FieldList columns = ColumnsOf({"Name", "Email", "Email", "Notes"});
    columns[3].bMapped = true;
    FieldList fields = Catalogue();
    fields[57].bMapped = true;
    const MappingFit fit = FitMapping(saved, columns, fields);
    QCOMPARE(fit.pairs, pairs);
    QCOMPARE(fit.notFitted, notFitted);
}

void TestMappingFile::shouldRefuseDamagedAndForeignFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString damaged = QStringLiteral("The mapping file is damaged");
    const QString foreign = QStringLiteral("The file is not a column mapping saved by this program.");
    QTest::newRow("empty") << QByteArray() << damaged;
    QTest::newRow("cut off") << MappingWith(R"([{"column": "Name", "field": "Full )") << damaged;
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << damaged;
    QTest::newRow("a vCard") << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n") << damaged;
    QTest::newRow("a JSON list") << QByteArray(R"([{"column": "Name", "field": "Full Name"}])") << foreign;
    QTest::newRow("another program's JSON") << QByteArray(R"({"name": "x", "version": 1, "pairs": []})") << foreign;
    QTest::newRow("format marker not a text") << QByteArray(R"({"format": 1, "version": 1, "pairs": []})") << foreign;
    QTest::newRow("no version") << QByteArray(R"({"format": "Tessmark Lumora column mapping", "pairs": []})")
                                << damaged;
    QTest::newRow("version as text") << MappingWith("[]", R"("1")") << damaged;
    QTest::newRow("fractional version") << MappingWith("[]", "1.5") << damaged;
    QTest::newRow("version zero") << MappingWith("[]", "0") << damaged;
    QTest::newRow("newer version") << MappingWith("[]", "2") << "newer version of this program (format version 2)";
    QTest::newRow("pairs not a list") << MappingWith(R"({"Name": "Full Name"})") << damaged;
    QTest::newRow("pair not an object") << MappingWith(R"(["Name=Full Name"])") << "pair 1 is not";
    QTest::newRow("field missing") << MappingWith(R"([{"column": "Name", "field": "Full Name"}, {"column": "Email"}])")
                                   << "pair 2 is not";
    QTest::newRow("column a number") << MappingWith(R"([{"column": 3, "field": "Full Name"}])") << "pair 1 is not";
    QTest::newRow("sheet a number")
        << QByteArray(R"({"format": "Tessmark Lumora column mapping", "version": 1, "sheet": 2, "pairs": []})")
        << "its sheet is not a name";
    QTest::newRow("occurrence zero") << MappingWith(R"([{"column": "A", "field": "Notes", "occurrence": 0}])")
                                     << "pair 1 has an occurrence";
    QTest::newRow("occurrence as text") << MappingWith(R"([{"column": "A", "field": "Notes", "occurrence": "2"}])")
                                        << "pair 1 has an occurrence";
}

void TestMappingFile::shouldRefuseDamagedAndForeignFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const Expected<SavedMapping, QString> parsed = ParseMappingFile(bytes);
    QVERIFY(!parsed.HasValue());
    QVERIFY2(parsed.Error().contains(message), qPrintable(parsed.Error()));
}

void TestMappingFile::shouldRefuseMissingAndOversizedFiles()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.json"));
    const Expected<SavedMapping, QString> none = ReadMappingFile(missing);
    QVERIFY(!none.HasValue());
    QVERIFY2(none.Error().contains(missing) && none.Error().contains(QStringLiteral("cannot be read")),
             qPrintable(none.Error()));

    // Valid JSON, but padded far beyond any mapping.
    const QString large = dir.filePath(QStringLiteral("large.json"));
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(MappingWith("[]" + QByteArray(MappingFile::kMaxFileSize, ' ')));
    file.close();
    const Expected<SavedMapping, QString> tooLarge = ReadMappingFile(large);
    QVERIFY(!tooLarge.HasValue());
    QVERIFY2(tooLarge.Error().contains(QStringLiteral("too large")), qPrintable(tooLarge.Error()));

    QVERIFY(!ReadMappingFile(dir.path()).HasValue());
}

void TestMappingFile::shouldReportAFileThatCannotBeWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no such folder/contacts.json"));
    const QString error = WriteMappingFile(path, SavedMapping{{"Name", "Full Name"}});
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("cannot be written")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestMappingFile)
#include "tst_mappingfile.moc"
