/*
 * Makes files look like those of an earlier run and inspects what a run left in a folder. Ageing
 * moves both timestamps back an hour. The counting helper reads each vCard file whole and gives up
 * with -1 at the first incomplete one.
 */
#include "outputtestsupport.h"

#include "converttestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool AgeFile(const QString &path)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    // Links are not followed: a link is dated itself, not its target.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
} // namespace

bool WriteEarlierFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    // Close before ageing, as a late flush would set the time to now again.
    file.close();
    return AgeFile(path);
}

bool AgeFiles(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!AgeFile(dir.filePath(name)))
            return false;
    }
    return true;
}

QStringList AllNames(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

int WholeEntries(const QString &folder)
{
    int entries = 0;
    for (const QString &name : VcfNames(folder)) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isSymLink())
            continue;
        const QByteArray bytes = ReadBytes(path);
        const int begins = int(bytes.count("BEGIN:VCARD\r\n"));
        // Equal counts alone would let stray bytes after the last entry pass, hence the check of
        // the ending.
        if (bytes.isEmpty() || begins != int(bytes.count("\r\nEND:VCARD\r\n")) || !bytes.endsWith("END:VCARD\r\n"))
            return -1;
        entries += begins;
    }
    return entries;
}

bool HasTemporaryFiles(const QString &folder)
{
    return !QDir(folder).entryList({QStringLiteral(".lumora-*")}, QDir::Files | QDir::Hidden).isEmpty();
}
