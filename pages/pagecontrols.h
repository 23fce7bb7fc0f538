#pragma once

class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// A read-only text box; without a border it reads like a label and takes no focus.
QLineEdit *MakeTextBox(QWidget *parent, const QString &name, bool bordered);
// The hidden "OK" and "Cancel" buttons of a page; returns Cancel, which the
// page routes to its close command.
QPushButton *MakeHiddenOkCancel(QWidget *page, const QString &okName, const QString &cancelName);
