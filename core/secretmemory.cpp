#include "core/secretmemory.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

void KeepSecretsFromDumps()
{
#ifdef __linux__
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

void WipeSecret(QString &text)
{
    // Text not on the heap (a literal) is no secret typed in; it cannot be written.
    if (text.isEmpty() || !text.data_ptr().isMutable()) {
        text.clear();
        return;
    }
    // Through constData, not data(): data() would detach and wipe a fresh copy.
    auto *characters = const_cast<QChar *>(text.constData());
    volatile char16_t *wiped = reinterpret_cast<volatile char16_t *>(characters);
    for (qsizetype i = 0; i < text.size(); ++i)
        wiped[i] = 0;
    text.clear();
}
