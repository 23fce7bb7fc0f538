#pragma once

class QWidget;

// The wizard looks like one window whose content changes: the page that
// comes stands where the page that goes stood, and is shown before the other
// is hidden, so the wizard never has no window on screen.
void SwitchPage(QWidget *leaving, QWidget *coming);
