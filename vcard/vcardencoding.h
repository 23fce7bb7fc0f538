#pragma once

#include <QByteArray>

#include "vcard/vcardline.h"
#include "vcard/vcardversion.h"

class AnsiEncoder;

// Appends one property line to out as the bytes written to the file, CR LF
// included. Every byte-level rule of the output (escaping, quoted-printable,
// line breaks, character sets) lives behind this function.
void AppendLine(QByteArray &out, const VCardLine &line, VCardVersion version, const AnsiEncoder &ansi);
