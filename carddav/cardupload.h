#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// One contact on its way to the address book.
struct OutgoingCard {
    std::uint32_t record = 0; // the record number i of the run
    QString uid;              // also the resource name, "<uid>.vcf"
    QByteArray data;
    QString group; // a group card: the group's name (its record is after the contacts')
};

// What became of a contact; every contact sent ends in exactly one of these.
struct CardUploadResult {
    enum class Outcome {
        Uploaded,     // created, or replaced on --update
        AlreadyThere, // a card with its UID is in the address book and was left alone
        NotUploaded,  // reason says why
    };
    std::uint32_t record = 0;
    Outcome outcome = Outcome::Uploaded;
    QString reason;
    QString group; // the group card's name
};

// The counters of an upload.
struct UploadCounts {
    std::uint32_t uploaded = 0;
    std::uint32_t alreadyThere = 0;
    std::uint32_t notUploaded = 0;
    std::uint32_t groups = 0; // group cards uploaded or there already; one that failed counts as not uploaded

    void Count(const CardUploadResult &result);
    [[nodiscard]] std::uint32_t Done() const { return uploaded + alreadyThere + notUploaded; }
    bool operator==(const UploadCounts &) const = default;
};

// The log line of a result: "contact N uploaded", "contact N already in the
// address book", "contact N could not be uploaded: REASON"; a group card's
// says "group card "NAME"" instead of "contact N".
[[nodiscard]] QString UploadLogLine(const CardUploadResult &result);
