/*
 * Empties a record whole, so no value carries into the next contact.
 */
#include "contact/contactrecord.h"

void ContactRecord::reset()
{
    for (QString &value : m_values)
        value.clear();
    m_labelled.clear();
    m_photoJpeg.clear();
    m_photoUrl.clear();
}
