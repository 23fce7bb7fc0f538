/*
 * Names the vCard versions that select prefixes and line forms.
 */
#pragma once

enum class VCardVersion { V21, V30, V40 };
