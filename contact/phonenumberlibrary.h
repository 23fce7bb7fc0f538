#pragma once

#include <phonenumbers/phonenumberutil.h>

// The phone-number library's one instance, told to keep quiet: its own
// complaints would land on the command line's output.
[[nodiscard]] const i18n::phonenumbers::PhoneNumberUtil &PhoneNumbers();
