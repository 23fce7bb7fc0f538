#pragma once

#include "pages/wizarddialog.h"

class QLabel;
class QPushButton;

// The about box: the application title and the maker's contacts.
class AboutBox : public WizardDialog {
    Q_OBJECT

public:
    static const Look kLook;

    explicit AboutBox(QWidget *owner);

private:
    void OnInitDialog();

    QLabel *m_labelTitle = nullptr;
    QLabel *m_labelNotice = nullptr;
};
