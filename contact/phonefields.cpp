/*
 * Runs each filled telephone field of a contact through ReadPhoneCell, writes the numbers back and
 * gathers the log lines and counts for the caller.
 */
#include "contact/phonefields.h"

#include "contact/contactrecord.h"

PhoneFieldsReport ReadPhoneFields(ContactRecord &contact, const PhoneOptions &options)
{
    PhoneFieldsReport report;
    for (const Field field : kFieldsOf<FieldGroup::Phone>) {
        const QString &value = contact.value(field);
        if (value.isEmpty() || InfoOf(field).kind == FieldKind::Telex)
            continue;
        PhoneCell cell = ReadPhoneCell(value, options);
        const QString name = QString::fromLatin1(InfoOf(field).name) + u' ';
        for (const QString &change : cell.changes)
            report.lines.append(name + change);
        for (const QString &unreadable : cell.unreadable)
            report.lines.append(name + unreadable);
        // One change counts the whole cell: three numbers of which one was rewritten add 3. A cell
        // without changes adds nothing.
        if (!cell.changes.isEmpty())
            report.changed += int(cell.numbers.size());
        report.unreadable += int(cell.unreadable.size());
        contact.setValue(field, cell.numbers.join(u'\n'));
    }
    return report;
}
