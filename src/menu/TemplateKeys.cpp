/*
 * Detects a mistyped key without asking the store for its type: it reads the key with two
 * different defaults and sees whether the answer follows the default.
 */
#include "menu/TemplateKeys.h"

#include "platform/log/Log.h"

#include <string>

namespace TemplateKeys {

bool HasExpectedType(std::string_view key, PreferenceStore::ValueType type) {
    const PreferenceStore& prefs = PreferenceStore::Current();
    // An absent key follows its defaults just as a mistyped one does, so it is ruled out first.
    if (!prefs.HasKey(key)) return true;
    // A key of another type reads as whichever default it is given.
    bool readsAsDefault = false;
    switch (type) {
    case PreferenceStore::ValueType::Int:
        // One read is not enough: a real saved 0 equals the first default, but the second read
        // then gives 0 instead of 1.
        readsAsDefault = prefs.GetInt(key, 0) == 0 && prefs.GetInt(key, 1) == 1;
        break;
    case PreferenceStore::ValueType::Float:
        readsAsDefault = prefs.GetFloat(key, 0.f) == 0.f && prefs.GetFloat(key, 1.f) == 1.f;
        break;
    case PreferenceStore::ValueType::String:
        readsAsDefault = prefs.GetString(key, "a") == "a" && prefs.GetString(key, "b") == "b";
        break;
    }
    if (!readsAsDefault) return true;
    Log::Error("the saved \"", std::string(key), "\" is not ", PreferenceStore::TypeName(type),
               "; the menu reads it as absent");
    return false;
}

} // namespace TemplateKeys
