#pragma once

#include <QDialog>
#include <QStringList>

// The log lines behind a message, read-only and selectable, over the box
// that offered them.
class LogDetailsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit LogDetailsDialog(const QStringList &lines, QWidget *parent = nullptr);
};
