/*
 * Turns the product address constant into a URL that both commands test for emptiness before
 * opening it, with the help guide as the fallback for one.
 */
#include "pages/homepage.h"

#include <QUrl>

#include "pages/helpfile.h"
#include "pages/productsettings.h"
#include "pages/userprompts.h"

namespace {
QUrl HomepageUrl()
{
    return QUrl(QString::fromUtf8(ProductSettings::kHomepageUrl));
}
} // namespace

void OpenHomepageOnExit()
{
    if (!HomepageUrl().isEmpty())
        Prompts::OpenUrl(HomepageUrl());
}

void OpenSoftwareHomepage(QWidget *owner)
{
    if (HomepageUrl().isEmpty())
        OpenHelpFile(owner);
    else
        Prompts::OpenUrl(HomepageUrl());
}
