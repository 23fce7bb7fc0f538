#pragma once

#include <QString>

// The form in which two column headers are compared: in compatibility form
// (full-width "Ｅｍａｉｌ" is "Email"), case folded, with everything but
// letters and digits left out. "E-mail 2 Address" and "email2address" give
// the same key.
[[nodiscard]] QString HeaderKey(const QString &header);
