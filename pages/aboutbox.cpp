/*
 * Builds the about box in the constructor: title, contact lines and notice, then an OK button
 * below a separator. The contact lines are complete when made, so no member holds them. The title
 * and notice labels start empty and get their text and font from OnInitDialog, which the
 * constructor calls last.
 */
#include "pages/aboutbox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/appinfo.h"
#include "pages/controlids.h"
#include "pages/productsettings.h"

namespace {
// Being consteval, it takes compile-time constants only; a name put together at run time does not
// compile here.
consteval QLatin1StringView Named(std::string_view name)
{
    return ControlName(Dialog::About, name);
}

QLabel *MakeLabel(QWidget *parent, QLatin1StringView name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}
} // namespace

const WizardDialog::Look AboutBox::kLook{QSize(395, 270), QStringLiteral(":/pictures/about-banner.svg"), 85,
                                         WizardDialog::Frame::Captioned};

AboutBox::AboutBox(QWidget *owner) : WizardDialog(owner, kLook)
{
    m_labelTitle = MakeLabel(this, Named("title"), QString());
    m_labelNotice = MakeLabel(this, Named("notice"), QString());
    const QString web = QString::fromUtf8(ProductSettings::kMakerWeb);
    const QString support = QString::fromUtf8(ProductSettings::kSupportEmail);
    const QString sales = QString::fromUtf8(ProductSettings::kSalesEmail);

    auto *separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(Named("ok"));
    // Enter closes the box as a click does.
    ok->setDefault(true);
    ok->setMinimumSize(88, 28);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    QVBoxLayout *body = BodyLayout();
    body->setSpacing(3);
    body->addWidget(m_labelTitle);
    body->addSpacing(4);
    body->addWidget(MakeLabel(this, Named("web"), QStringLiteral("Web: %1").arg(web)));
    body->addWidget(MakeLabel(this, Named("support"), QStringLiteral("Support: %1").arg(support)));
    body->addWidget(MakeLabel(this, Named("sales"), QStringLiteral("Sales: %1").arg(sales)));
    body->addSpacing(4);
    body->addWidget(m_labelNotice);
    // Takes up the spare height, so the separator and the button stay at the bottom whatever the
    // length of the notice.
    body->addStretch();
    body->addWidget(separator);
    auto *buttons = new QHBoxLayout;
    // Pushes the button to the right edge.
    buttons->addStretch();
    buttons->addWidget(ok);
    body->addLayout(buttons);

    // Must come after both labels are made, as it uses their pointers without a check.
    OnInitDialog();
}

void AboutBox::OnInitDialog()
{
    const QFont semiBold = ArialFont(13, QFont::DemiBold);
    m_labelNotice->setText(QString::fromUtf8(ProductSettings::kNotice));
    m_labelNotice->setFont(semiBold);
    m_labelNotice->setWordWrap(true);
    m_labelTitle->setText(AppInfo::kAppTitle);
    m_labelTitle->setFont(semiBold);
    setWindowTitle(AppInfo::kAppTitle);
}
