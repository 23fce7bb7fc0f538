#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QString>

// A drop-down list that chooses by the text typed into it, spaces included
// ("Home C" reaches "Home City"); a space that starts no search still opens
// the list as usual.
class TypeAheadComboBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_typed;
    QElapsedTimer m_sinceLastKey;
};
