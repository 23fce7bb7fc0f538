#include "pagetestsupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "pages/wizarddialog.h"

QString FixturePath(const QString &name)
{
    return QStringLiteral(LUMORA_SOURCE_DIR "/tests/gui/fixtures/") + name;
}

void OnNextModal(std::function<void(QWidget *modal)> check)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    auto remaining = std::make_shared<int>(500);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, remaining, check = std::move(check)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && --*remaining > 0)
            return;
        poll->stop();
        poll->deleteLater();
        if (modal)
            check(modal);
    });
    poll->start();
}

QStringList LeftOverWindows()
{
    QStringList left;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() || qobject_cast<WizardDialog *>(window))
            left.append(QString::fromLatin1(window->metaObject()->className()) + QLatin1Char(' ')
                        + window->objectName());
    }
    return left;
}
