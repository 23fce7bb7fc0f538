#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstdint>

// One contact on its way to the address book.
struct OutgoingCard {
    std::uint32_t record = 0; // the record number i of the run
    QString uid;              // also the resource name, "<uid>.vcf"
    QByteArray data;
    QString group; // a group card: the group's name (its record is after the contacts')
    // Where it goes when it replaces a card found in the address book;
    // empty for "<uid>.vcf" there.
    QUrl target;
};

// What became of a contact; every contact sent ends in exactly one of these.
struct CardUploadResult {
    enum class Outcome {
        Uploaded,     // created
        Updated,      // the contact's card in the address book was replaced
        AlreadyThere, // the contact's card is in the address book and was left alone
        NotUploaded,  // reason says why
    };
    std::uint32_t record = 0;
    Outcome outcome = Outcome::Uploaded;
    QString reason;
    QString group; // the group card's name
};

// The counters of an upload.
struct UploadCounts {
    std::uint32_t uploaded = 0; // created or updated
    std::uint32_t alreadyThere = 0;
    std::uint32_t notUploaded = 0;
    std::uint32_t groups = 0;  // group cards uploaded or there already; one that failed counts as not uploaded
    std::uint32_t updated = 0; // of the uploaded, the cards replaced where they were

    void Count(const CardUploadResult &result);
    [[nodiscard]] std::uint32_t Done() const { return uploaded + alreadyThere + notUploaded; }
    bool operator==(const UploadCounts &) const = default;
};

// The log line of a result: "contact N uploaded", "contact N updated in the
// address book", "contact N already in the address book", "contact N could not be uploaded: REASON"; a group card's
// says "group card "NAME"" instead of "contact N".
[[nodiscard]] QString UploadLogLine(const CardUploadResult &result);
