/*
 * Turns the text of a Photo cell into a JPEG within the size limits, an address, or a reason for
 * having neither. ReadContactPhoto settles empty cells and addresses first, then gets the raw
 * bytes from ImageBytes and decodes, shrinks, flattens and re-encodes them. A failure on the way
 * gives a ContactPhoto holding only a problem text, which PhotoLeftOut later turns into a note.
 */
#include "contact/contactphoto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>

namespace {
ContactPhoto Problem(const QString &problem)
{
    ContactPhoto photo;
    photo.problem = problem;
    return photo;
}

// The image's bytes from the cell, or why there are none.
QByteArray ImageBytes(const QString &cell, const QString &baseFolder, QString &problem)
{
    static const QRegularExpression kDataUri(QStringLiteral("^data:image/[A-Za-z0-9.+-]+;base64,(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression kBase64(QStringLiteral("^[A-Za-z0-9+/\\s]+=*\\s*$"));
    // The signs are tried from the surest to the weakest: the data: prefix, then length, then a
    // file of that name. A cell of more than 256 characters, all of them base64, is never looked
    // up as a file.
    if (const QRegularExpressionMatch data = kDataUri.match(cell); data.hasMatch())
        return QByteArray::fromBase64(data.captured(1).toLatin1());
    // A path is short; a long run of base64 characters is an image itself.
    if (cell.size() > 256 && kBase64.match(cell).hasMatch())
        return QByteArray::fromBase64(cell.toLatin1());
    const QString path = QDir::isAbsolutePath(cell) ? cell : QDir(baseFolder).filePath(cell);
    const QFileInfo info(path);
    if (!info.isFile()) {
        // A small image's base64 is as short as a path: taken when no file
        // has that name and the bytes are an image.
        if (kBase64.match(cell).hasMatch()) {
            // A mistyped path such as "photos/anna" also consists of base64 characters only, so
            // the decoded bytes must look like a known image format; otherwise the cell is
            // reported as a missing file.
            QByteArray bytes = QByteArray::fromBase64(cell.toLatin1());
            QBuffer buffer(&bytes);
            if (buffer.open(QIODevice::ReadOnly) && !QImageReader::imageFormat(&buffer).isEmpty())
                return bytes;
        }
        problem = QStringLiteral("no image file \"%1\"").arg(path);
        return {};
    }
    // The size is checked before the file is opened, so an oversized file is not loaded into
    // memory.
    if (info.size() > ContactPhoto::kMaxFileBytes) {
        problem = QStringLiteral("\"%1\" is too large for a photo (%2 MB)").arg(path).arg(info.size() / (1024 * 1024));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("\"%1\" cannot be read: %2").arg(path, file.errorString());
        return {};
    }
    return file.readAll();
}

QByteArray Jpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    return writer.write(image) ? bytes : QByteArray();
}
} // namespace

ContactPhoto ReadContactPhoto(const QString &text, const QString &baseFolder)
{
    const QString cell = text.trimmed();
    if (cell.isEmpty())
        return {};
    if (cell.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        cell.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        ContactPhoto photo;
        photo.url = cell;
        return photo;
    }
    QString problem;
    QByteArray bytes = ImageBytes(cell, baseFolder, problem);
    // An empty file gives no bytes and no problem text; it passes here and is refused below, when
    // the reader cannot decode it.
    if (!problem.isEmpty())
        return Problem(problem);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Must be set before read(), so that the sides compared below are those of the upright
    // picture. The pixel count is taken in qint64, since 100000 x 100000 overflows an int; a
    // format that does not tell its size beforehand skips that check.
    reader.setAutoTransform(true); // EXIF orientation
    // A picture of more pixels than a photo has is refused before decoding.
    if (const QSize size = reader.size(); size.isValid() && qint64(size.width()) * size.height() > 100'000'000)
        return Problem(QStringLiteral("the image is too large (%1 x %2)").arg(size.width()).arg(size.height()));
    QImage image = reader.read();
    if (image.isNull())
        return Problem(QStringLiteral("not an image that can be read: %1").arg(reader.errorString()));
    // Smaller pictures keep their size; of larger ones the longer side becomes 512, so 4000 x 3000
    // gives 512 x 384.
    if (image.width() > ContactPhoto::kMaxSide || image.height() > ContactPhoto::kMaxSide)
        image =
            image.scaled(ContactPhoto::kMaxSide, ContactPhoto::kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: transparent parts become white.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    image = opaque;
    // Tries the qualities 85, 70, 55, 40 and 25 and keeps the first result that fits. Each try
    // encodes the same uncompressed image, so losses do not add up.
    for (int quality = 85; quality >= 25; quality -= 15) {
        QByteArray jpeg = Jpeg(image, quality);
        if (jpeg.isEmpty())
            return Problem(QStringLiteral("the photo could not be written as JPEG"));
        if (jpeg.size() <= ContactPhoto::kMaxBytes) {
            ContactPhoto photo;
            photo.jpeg = std::move(jpeg);
            return photo;
        }
    }
    return Problem(QStringLiteral("the photo stays above %1 KB as JPEG").arg(ContactPhoto::kMaxBytes / 1024));
}

QString PhotoLeftOut(const ContactPhoto &photo, bool urlsWritten)
{
    if (!photo.problem.isEmpty())
        return QStringLiteral("photo left out: ") + photo.problem;
    if (!photo.url.isEmpty() && !urlsWritten)
        return QStringLiteral("photo left out: \"%1\" is an address, which is never fetched").arg(photo.url);
    return {};
}
