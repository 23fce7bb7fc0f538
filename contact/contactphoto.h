#pragma once

#include <QByteArray>
#include <QString>

// What a Photo cell becomes: a JPEG small enough for every address book,
// an address the card may refer to, or why the contact goes without one.
struct ContactPhoto {
    QByteArray jpeg; // at most kMaxBytes, at most kMaxSide pixels a side
    QString url;     // an http(s) address, never fetched
    QString problem; // empty when jpeg or url is set, or the cell was empty

    // iCloud refuses a card above 256 KB: the photo leaves room for the rest.
    static constexpr qsizetype kMaxBytes = 200 * 1024;
    static constexpr int kMaxSide = 512;
    // Larger files are no photo of a contact.
    static constexpr qint64 kMaxFileBytes = 20 * 1024 * 1024;
};

// Reads a Photo cell: a path to an image (absolute, or from baseFolder), a
// data: URI, or bare base64. JPEG, PNG, GIF, BMP and whatever else Qt reads,
// turned upright as its EXIF orientation says, scaled down to kMaxSide and
// written as JPEG within kMaxBytes.
[[nodiscard]] ContactPhoto ReadContactPhoto(const QString &cell, const QString &baseFolder);

// Why the photo is not on the card, as "photo left out: ...", or empty.
[[nodiscard]] QString PhotoLeftOut(const ContactPhoto &photo, bool urlsWritten);
