/*
 * Hands out the library's singleton; the static's initialiser silences it once, on the first call,
 * before any caller gets it.
 */
#include "contact/phonenumberlibrary.h"

#include <phonenumbers/logger.h>

const i18n::phonenumbers::PhoneNumberUtil &PhoneNumbers()
{
    static i18n::phonenumbers::PhoneNumberUtil *const util = [] {
        auto *instance = i18n::phonenumbers::PhoneNumberUtil::GetInstance();
        instance->SetLogger(new i18n::phonenumbers::NullLogger());
        return instance;
    }();
    return *util;
}
