#pragma once

class QWidget;

// The product web page, opened on a confirmed Exit; nothing when no address
// was set at build time.
void OpenHomepageOnExit();
// "Software Homepage": the product web page, or the help guide when no
// address was set at build time.
void OpenSoftwareHomepage(QWidget *owner);
