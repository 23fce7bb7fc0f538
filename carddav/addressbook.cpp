/*
 * Finds the address book a user named and builds the label printed for a book. A slash in the
 * wanted text selects matching by path; without one, display names and last path segments are
 * compared.
 */
#include "carddav/addressbook.h"

#include "core/printabletext.h"

namespace {
QString LastSegment(const QUrl &url)
{
    // Trailing slashes go first, since "/dav/work/" would otherwise give an empty segment instead
    // of "work".
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    return path.section(u'/', -1);
}

QString WithoutTrailingSlash(QString path)
{
    while (path.endsWith(u'/'))
        path.chop(1);
    return path;
}
} // namespace

QString AddressBook::Label() const
{
    return PrintableText(displayName.isEmpty() ? LastSegment(url) : displayName, 120);
}

const AddressBook *FindAddressBook(const QList<AddressBook> &books, const QString &hrefOrName)
{
    const QString wanted = hrefOrName.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    // A URL or a path names one collection exactly.
    const QUrl asUrl(wanted);
    const QString wantedPath = WithoutTrailingSlash(asUrl.isRelative() ? QUrl(wanted).path() : asUrl.path());
    if (wanted.contains(u'/')) {
        for (const AddressBook &book : books) {
            // An absolute URL must also match the host; a bare path such as "/dav/work" fits the
            // first book with that path on any host.
            if (WithoutTrailingSlash(book.url.path()) == wantedPath &&
                (asUrl.isRelative() || asUrl.host().compare(book.url.host(), Qt::CaseInsensitive) == 0))
                return &book;
        }
        return nullptr;
    }
    const AddressBook *found = nullptr;
    for (const AddressBook &book : books) {
        if (book.displayName.compare(wanted, Qt::CaseInsensitive) == 0 || LastSegment(book.url) == wanted) {
            if (found)
                return nullptr;
            found = &book;
        }
    }
    return found;
}
