/*
 * Turns key presses into a search of the list: printable characters gather in m_typed, a matching
 * entry becomes current, and other keys go to QComboBox. The timer decides whether a character
 * extends the text or starts afresh.
 */
#include "pages/typeaheadcombobox.h"

#include <QApplication>
#include <QKeyEvent>

namespace {
bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
           key == Qt::Key_Meta || key == Qt::Key_CapsLock;
}
} // namespace

void TypeAheadComboBox::keyPressEvent(QKeyEvent *event)
{
    // Shift pressed for a capital letter goes on with the search.
    if (IsModifierKey(event->key())) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    const bool printable = text.size() == 1 && text.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool searching = m_sinceLastKey.isValid() && m_sinceLastKey.elapsed() < QApplication::keyboardInputInterval();
    // A space is text only inside a running search; any key passed on here also ends the search.
    if (!printable || (text == QLatin1String(" ") && (!searching || m_typed.isEmpty()))) {
        m_typed.clear();
        QComboBox::keyPressEvent(event);
        return;
    }
    m_typed = searching ? m_typed + text : text;
    m_sinceLastKey.start();
    int found = findText(m_typed, Qt::MatchStartsWith);
    // A repeated first letter steps through the entries that start with it.
    if (m_typed.size() > 1 && m_typed.count(m_typed.at(0)) == m_typed.size()) {
        found = -1;
        // Starts one past the current entry and wraps: at index 4 of 5, i = 1 tries entry 0. With
        // an empty list the loop body, and so the modulo by zero, is never reached.
        for (int i = 1; i <= count() && found < 0; ++i) {
            const int candidate = (currentIndex() + i) % count();
            if (itemText(candidate).startsWith(m_typed.at(0), Qt::CaseInsensitive))
                found = candidate;
        }
    }
    if (found >= 0)
        setCurrentIndex(found);
    event->accept();
}
