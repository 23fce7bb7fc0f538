#include "mapping/mappingfile.h"

#include "core/regularfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
const QString kFormatName = QStringLiteral("Tessmark Lumora column mapping");
const QLatin1String kFormatKey("format");
const QLatin1String kVersionKey("version");
const QLatin1String kPairsKey("pairs");
const QLatin1String kSheetKey("sheet");
const QLatin1String kColumnKey("column");
const QLatin1String kFieldKey("field");
const QLatin1String kOccurrenceKey("occurrence");
const QLatin1String kLabelKey("label");
const QLatin1String kKindColumnKey("kindColumn");

// A whole number from 1, or 0 when the value is not one.
int PositiveInteger(const QJsonValue &value)
{
    // JSON numbers arrive as doubles. The range is tested before the cast, because casting a
    // double that does not fit an int is undefined. 2.5 fails the last test, since int(2.5) is 2.
    const double number = value.toDouble();
    return value.isDouble() && number >= 1 && number <= 1e6 && number == double(int(number)) ? int(number) : 0;
}

QString Damaged(const QString &what)
{
    return QStringLiteral("The mapping file is damaged: %1.").arg(what);
}
} // namespace

QByteArray MappingFileBytes(const SavedMapping &mapping, const QString &sheetName)
{
    QJsonArray pairs;
    for (const SavedPair &pair : mapping) {
        QJsonObject object{{kColumnKey, pair.column}, {kFieldKey, pair.field}};
        if (pair.occurrence > 0)
            object.insert(kOccurrenceKey, pair.occurrence);
        if (!pair.label.isEmpty())
            object.insert(kLabelKey, pair.label);
        if (!pair.kindColumn.isEmpty())
            object.insert(kKindColumnKey, pair.kindColumn);
        pairs.append(object);
    }
    QJsonObject root{{kFormatKey, kFormatName}, {kVersionKey, MappingFile::kFormatVersion}, {kPairsKey, pairs}};
    if (!sheetName.isEmpty())
        root.insert(kSheetKey, sheetName);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Expected<SavedMapping, QString> ParseMappingFile(const QByteArray &bytes, QString *sheetName)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Damaged(QStringLiteral("%1 at byte %2").arg(parseError.errorString()).arg(parseError.offset));
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(kFormatKey).toString() != kFormatName)
        return QStringLiteral("The file is not a column mapping saved by this program.");

    const QJsonValue version = root.value(kVersionKey);
    if (PositiveInteger(version) == 0)
        return Damaged(QStringLiteral("it has no valid format version"));
    if (version.toInt() > MappingFile::kFormatVersion) {
        return QStringLiteral("The mapping file was saved by a newer version of this program "
                              "(format version %1); this version reads format version %2.")
            .arg(version.toInt())
            .arg(MappingFile::kFormatVersion);
    }

    const QJsonValue sheet = root.value(kSheetKey);
    if (!sheet.isUndefined() && !sheet.isString())
        return Damaged(QStringLiteral("its sheet is not a name"));
    if (sheetName)
        *sheetName = sheet.toString();

    const QJsonValue pairs = root.value(kPairsKey);
    if (!pairs.isArray())
        return Damaged(QStringLiteral("it has no list of pairs"));
    SavedMapping mapping;
    for (const QJsonValue &value : pairs.toArray()) {
        const QJsonObject pair = value.toObject();
        const QJsonValue column = pair.value(kColumnKey);
        const QJsonValue field = pair.value(kFieldKey);
        if (!value.isObject() || !column.isString() || !field.isString())
            return Damaged(QStringLiteral("pair %1 is not a column name and a field name").arg(mapping.size() + 1));
        const QJsonValue occurrence = pair.value(kOccurrenceKey);
        if (!occurrence.isUndefined() && PositiveInteger(occurrence) == 0)
            return Damaged(
                QStringLiteral("pair %1 has an occurrence that is not a number from 1").arg(mapping.size() + 1));
        const QJsonValue label = pair.value(kLabelKey);
        if (!label.isUndefined() && !label.isString())
            return Damaged(QStringLiteral("pair %1 has a label that is not text").arg(mapping.size() + 1));
        const QJsonValue kindColumn = pair.value(kKindColumnKey);
        if (!kindColumn.isUndefined() && !kindColumn.isString())
            return Damaged(QStringLiteral("pair %1 has a kind column that is not a name").arg(mapping.size() + 1));
        mapping.append(SavedPair{column.toString(), field.toString(), PositiveInteger(occurrence), label.toString(),
                                 kindColumn.toString()});
    }
    return mapping;
}

Expected<SavedMapping, QString> ReadMappingFile(const QString &path, QString *sheetName)
{
    if (path.isEmpty())
        return QStringLiteral("No mapping file was named.");
    Expected<QByteArray, FileReadError> read = ReadRegularFile(path, MappingFile::kMaxFileSize);
    if (!read) {
        if (read.Error().code == FileReadError::Code::TooLarge)
            return QStringLiteral("The file \"%1\" is too large to be a column mapping.").arg(path);
        QString reason = read.Error().message;
        reason.chop(1); // its full stop; the sentence goes on
        return QStringLiteral("The mapping file \"%1\" cannot be read: %2.").arg(path, reason);
    }
    Expected<SavedMapping, QString> mapping = ParseMappingFile(read.Value(), sheetName);
    if (!mapping)
        return QStringLiteral("%1\n%2").arg(path, mapping.Error());
    return mapping;
}

QString WriteMappingFile(const QString &path, const SavedMapping &mapping, const QString &sheetName)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("The mapping file \"%1\" cannot be written: %2.").arg(path, file.errorString());
    const QByteArray bytes = MappingFileBytes(mapping, sheetName);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("The mapping file \"%1\" cannot be written: %2.").arg(path, file.errorString());
    return {};
}
