#pragma once

class QLineEdit;
class QPushButton;
class QTableView;
class QString;
class QWidget;

// A read-only text box; without a border it reads like a label and takes no focus.
QLineEdit *MakeTextBox(QWidget *parent, const QString &name, bool bordered);
// The hidden "OK" and "Cancel" buttons of a page; returns Cancel, which the
// page routes to its close command.
QPushButton *MakeHiddenOkCancel(QWidget *page, const QString &okName, const QString &cancelName);
// Each column of the list as wide as its name and the values in sight need,
// at least minimum and at most limit pixels: a long value is cut (its tip
// shows it whole), never the room of the other columns.
void FitColumnsToContent(QTableView *list, int minimum, int limit);
