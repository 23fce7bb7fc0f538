#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

#include "pages/windowplacement.h"

class AboutBox;
class QPushButton;
class QSvgRenderer;
class QVBoxLayout;

// The entries of the help menu.
enum class HelpCommand { Help, SoftwareHomepage, About };

// What every page and box of the wizard shares: the application title, a
// banner over its top, dragging its window by any point that no control
// covers, and Enter and Escape discarded before any control sees them.
// Clicks and keys that reach a newly shown dialog before it has been drawn,
// and the second click of a double-click begun before it was shown, are
// dropped: the user aimed them at what stood there before.
// A page lives inside the wizard's one window and grows with it, never
// smaller than its first size; a captioned box is a window of its own that
// appears centred over its owner each time and follows where the window
// system really shows it.
class WizardDialog : public QDialog {
    Q_OBJECT

public:
    enum class Frame { Page, Captioned };
    struct Look {
        QSize size;
        QString bannerPicture;
        int bannerHeight = 0;
        Frame frame = Frame::Page;
    };
    // The three pages of the wizard.
    static const Look kPageLook;

    WizardDialog(QWidget *owner, const Look &look);
    ~WizardDialog() override;

    // Drawn since it was last shown: from then on it takes clicks and keys.
    [[nodiscard]] bool IsDrawn() const { return m_painted; }

protected:
    // Where the dialog lays out its controls: below the banner, inside the border.
    [[nodiscard]] QVBoxLayout *BodyLayout() const { return m_bodyLayout; }
    // The Help button with the help menu dropping down from it; a chosen
    // item reaches OnHelpMenu.
    QPushButton *MakeHelpButton(const QString &name);
    // The same on every page: the guide, the product's page, the About box.
    virtual void OnHelpMenu(HelpCommand command);
    void ShowAboutBox();
    // The close request, the dialog's cancel command. True lets it close.
    virtual bool OnCancelCommand();
    // Enter or Return pressed in a control of the dialog; the key itself
    // reaches no control (no default button fires), this hears it.
    virtual void OnEnterKey(QWidget *control);

    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] bool IsOwnWidget(const QWidget *widget) const;
    [[nodiscard]] bool IsFreeSurface(const QWidget *widget) const;
    [[nodiscard]] bool FilterDrag(QEvent *event);
    [[nodiscard]] bool IsEarlyInput(const QEvent *event) const;

    Look m_look;
    QSvgRenderer *m_banner = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    // Used only where the window system cannot move the window itself.
    bool m_dragging = false;
    QPoint m_dragOffset;
    // Drawn since it was last shown; the last press anywhere before that.
    bool m_painted = false;
    ulong m_pressBeforeShow = 0;
    // A box's own window only.
    ShownPositionFollower *m_follower = nullptr;
    // Made when first asked for, then shown again each time.
    AboutBox *m_aboutBox = nullptr;
};

// A push button with its picture and tooltip.
QPushButton *MakePictureButton(QWidget *parent, const QString &name, const QString &text, const QString &picture,
                               const QString &toolTip);
// An "Arial" font (a metric-compatible sans where Arial is missing).
[[nodiscard]] QFont ArialFont(int pixelSize, QFont::Weight weight);
