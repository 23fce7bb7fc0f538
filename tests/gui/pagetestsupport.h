#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A fixture workbook of tests/gui/fixtures.
[[nodiscard]] QString FixturePath(const QString &name);

// Runs check on the next modal dialog once it is open, then lets the dialog
// go on. Nothing runs if none opens within five seconds.
void OnNextModal(std::function<void(QWidget *modal)> check);

// Whether a top-level window of the wizard is still shown or still exists.
[[nodiscard]] QStringList LeftOverWindows();
