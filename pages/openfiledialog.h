#pragma once

#include <QFileDialog>

// The open-file chooser: one existing file, offered by a name filter that
// ignores case (CONTACTS.XLSX is offered by "*.xlsx"). Qt's own dialog is
// used because the native ones match filters case-sensitively.
class OpenFileDialog : public QFileDialog {
    Q_OBJECT

public:
    OpenFileDialog(QWidget *owner, const QString &nameFilter);

protected:
    // The caller's wait cursor covers preparing the chooser, not using it.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_arrowPushed = false;
};
