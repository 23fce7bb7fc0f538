/*
 * Shows the real message box of Prompts::ShowMessage and works its buttons from timers, since the
 * call returns only once the box is answered. WhenModal() polls for the window on top and hands it
 * to a step; steps nest, one each for the box, the details dialog and the box again. The results
 * land in locals that the test compares after ShowMessage has returned.
 */
#include "guitestmain.h"
#include "pages/logdetailsdialog.h"
#include "pages/userprompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// The desktop's message box with the lines behind it, clicked as a user would.
class tst_DetailsButton : public QObject {
    Q_OBJECT

private slots:
    void detailsShouldShowTheLinesAndReturnToTheMessage();
    void messageWithoutLinesShouldHaveNoDetailsButton();
};

namespace {
// Runs `step` on the next modal window once it is shown.
void WhenModal(std::function<void(QWidget *)> step)
{
    // Without a parent the timer belongs to nobody, so it deletes itself once its window has
    // appeared.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, step = std::move(step)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the step runs: the step may open another modal window with an event loop
        // of its own, in which a running timer would fire again and repeat the step.
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start(20);
}
} // namespace

void tst_DetailsButton::detailsShouldShowTheLinesAndReturnToTheMessage()
{
    const QStringList lines{QStringLiteral("contact 2: birthday \"soon\" is not a date and was not written"),
                            QStringLiteral("contact 7: birthday \"later\" is not a date and was not written")};
    QString shownText;
    bool cameBack = false;
    WhenModal([&](QWidget *box) {
        QVERIFY(qobject_cast<QMessageBox *>(box));
        auto *details = box->findChild<QPushButton *>(QStringLiteral("detailsButton"));
        QVERIFY(details);
        QCOMPARE(details->text(), QStringLiteral("Details…"));
        WhenModal([&](QWidget *dialog) {
            auto *text = dialog->findChild<QPlainTextEdit *>(QStringLiteral("logDetailsText"));
            QVERIFY(qobject_cast<LogDetailsDialog *>(dialog) && text);
            shownText = text->toPlainText();
            // Set up before close(), yet it cannot fire in between: the timer needs the event
            // loop, which runs again only after this step has closed the dialog.
            WhenModal([&](QWidget *again) {
                cameBack = qobject_cast<QMessageBox *>(again) != nullptr;
                qobject_cast<QMessageBox *>(again)->button(QMessageBox::Ok)->click();
            });
            dialog->close();
        });
        // The step for the dialog has to be waiting by now, as this click may not return until the
        // dialog is closed.
        details->click();
    });
    QCOMPARE(Prompts::ShowMessage(nullptr, QStringLiteral("Conversion done."), lines), Prompts::Answer::Ok);
    QCOMPARE(shownText, lines.join(u'\n'));
    QVERIFY(cameBack);
}

void tst_DetailsButton::messageWithoutLinesShouldHaveNoDetailsButton()
{
    // Starts as true, so a step that never ran fails the test instead of passing it.
    bool hadDetails = true;
    WhenModal([&](QWidget *box) {
        hadDetails = box->findChild<QPushButton *>(QStringLiteral("detailsButton")) != nullptr;
        qobject_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(Prompts::ShowMessage(nullptr, QStringLiteral("Conversion done.")), Prompts::Answer::Ok);
    QVERIFY(!hadDetails);
}

LUMORA_GUI_TEST_MAIN(tst_DetailsButton)
#include "tst_detailsbutton.moc"
