#pragma once

#include "core/posixfile.h"

#include <QtGlobal>

// Lets `allowed` bytes through to the file, then fails every call with
// `error`, as a disk that fills up does.
[[nodiscard]] RawWrite FailingAfter(qsizetype allowed, int error);
