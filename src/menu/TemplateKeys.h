#pragma once
// The bike-template menu's check of a saved key it reads: a key saved with another type than
// the menu's reads as absent, and says so in one error line.

#include "platform/store/PreferenceStore.h"

#include <string_view>

namespace TemplateKeys {
// False, with one error line naming the key, when `key` is saved but not as `type`.
bool HasExpectedType(std::string_view key, PreferenceStore::ValueType type);
} // namespace TemplateKeys
