#pragma once

#include <QString>

// Keeps a password out of core dumps and debuggers attached later: the
// process is made not dumpable (Linux) the first time a secret is taken
// in, and stays so, since copies a library made may linger in freed memory.
void KeepSecretsFromDumps();

// Overwrites the characters of text where they are, in every copy that
// shares them, then empties it.
void WipeSecret(QString &text);
