#pragma once

class QUrl;

// Opens the address (a file or a web page) with the desktop's program for
// it. True only when the desktop says it did: where xdg-open does the
// opening, its start alone is no success (it may find no program at all),
// so its answer is awaited; one still running after a few seconds has
// handed the address to a program that runs on, and counts as opened.
[[nodiscard]] bool OpenOnDesktop(const QUrl &url);
