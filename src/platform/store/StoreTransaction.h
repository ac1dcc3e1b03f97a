#pragma once
// The writes and reads of one PreferenceStore::Transaction. Reads see the latest saved values
// and the transaction's own writes; the writes reach the file together at the end, or not at
// all. Made only by the store, and valid only inside the body it hands it to.

#include "platform/store/PreferenceStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class StoreTransaction {
public:
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // As PreferenceStore::AddInt: stops at the 32-bit limits; an absent key counts as 0.
    int32_t AddInt(std::string_view key, int32_t delta);
    void DeleteKey(std::string_view key);

    // Nothing of this transaction happens, in memory or in the file.
    void Cancel() { cancelled = true; }

private:
    friend class PreferenceStore;
    using Value = PreferenceStore::Value;

    StoreTransaction(const PreferenceStore& store, StoreDatabase* database);
    static int32_t SaturatingAdd(int32_t value, int32_t delta);
    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, std::optional<Value> value);

    const PreferenceStore& store;
    StoreDatabase* database; // none when nothing can be written
    // Each key once, in the order first written; none means deleted.
    std::vector<std::pair<std::string, std::optional<Value>>> changes;
    std::string failure; // the first write the file refused; the rest are not tried
    bool cancelled = false;
};
