/*
 * Lets a later open of a delimited text file share the rows an earlier open still holds in memory.
 * NoteOpenDelimitedText adds a record to one list guarded by a mutex, and FindOpenDelimitedText
 * copies out the matching records, compares the file with the bytes each one kept, and builds a
 * new CellStore over the shared rows. The records hold weak references, so being listed keeps no
 * rows alive, and both calls drop expired records first.
 */
#include "sheet/csv/opendelimitedtexts.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct OpenText {
    QString path;
    QString encodingName;
    std::weak_ptr<const DelimitedRows> rows;
    std::size_t cellCount;
    std::uint32_t lastRow;
    std::uint32_t lastColumn;
};

std::mutex g_mutex;
std::vector<OpenText> g_open;

// Changes g_open, so the caller must hold g_mutex.
void ForgetClosed()
{
    g_open.erase(std::remove_if(g_open.begin(), g_open.end(), [](const OpenText &text) { return text.rows.expired(); }),
                 g_open.end());
}

// Whether the regular file at `path` holds exactly `bytes`, read a piece at
// a time so that the comparison costs no second copy of the file.
bool FileHolds(const QString &path, const QByteArray &bytes)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the S_ISREG test then
    // turns such a file away.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool same = false;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == bytes.size()) {
        std::vector<char> piece(std::size_t(1) << 20);
        qsizetype compared = 0;
        for (;;) {
            const ssize_t got = ::read(fd, piece.data(), piece.size());
            if (got < 0 && errno == EINTR)
                continue;
            // End of file is a match only when the whole length was compared, so a file cut short
            // after fstat is refused.
            if (got <= 0) {
                same = got == 0 && compared == bytes.size();
                break;
            }
            // The length test comes first: if the file grows while it is read, memcmp must not run
            // past the end of `bytes`.
            if (compared + got > bytes.size() ||
                std::memcmp(piece.data(), bytes.constData() + compared, std::size_t(got)) != 0)
                break;
            compared += got;
        }
    }
    ::close(fd);
    return same;
}

} // namespace

void NoteOpenDelimitedText(const QString &path, const QString &encodingName, const CellStore &cells)
{
    const std::shared_ptr<const DelimitedRows> &rows = cells.DelimitedSource();
    if (!rows || !rows->FileBytes())
        return;
    const std::lock_guard lock(g_mutex);
    ForgetClosed();
    g_open.push_back(OpenText{path, encodingName, rows, cells.CellCount(), cells.LastRow(), cells.LastColumn()});
}

std::optional<CellStore> FindOpenDelimitedText(const QString &path, const QString &encodingName)
{
    std::vector<OpenText> candidates;
    {
        const std::lock_guard lock(g_mutex);
        ForgetClosed();
        for (const OpenText &text : g_open) {
            if (text.path == path && text.encodingName == encodingName)
                candidates.push_back(text);
        }
    }
    // The newest first; the file is compared outside the lock.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        // The last owner may have let go since the list was copied, so this can be null. Once
        // locked, the rows stay alive through the comparison.
        const std::shared_ptr<const DelimitedRows> rows = it->rows.lock();
        if (!rows || !FileHolds(path, *rows->FileBytes()))
            continue;
        CellStore cells;
        cells.SetDelimitedRows(rows, it->cellCount, it->lastRow, it->lastColumn);
        return cells;
    }
    return std::nullopt;
}
