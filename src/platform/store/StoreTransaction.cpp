/*
 * Keeps a transaction's writes as an overlay on the store: reads search the overlay first and fall
 * back to the store. The setters and DeleteKey all go through Put, which sends each change to the
 * database, when there is one, and records it in the overlay.
 */
#include "platform/store/StoreTransaction.h"

#include "platform/store/StoreDatabase.h"

#include <algorithm>
#include <limits>

StoreTransaction::StoreTransaction(const PreferenceStore& store, StoreDatabase* database)
    : store(store), database(database) {}

// The pointer may lead into `changes`, so the next Put can invalidate it.
const StoreTransaction::Value* StoreTransaction::Find(std::string_view key) const {
    auto change = std::find_if(changes.begin(), changes.end(), [&](const auto& c) { return c.first == key; });
    if (change == changes.end()) return store.Find(key);
    // A deleted key yields null here instead of falling through to the store, which may still hold
    // its old value.
    return change->second ? &*change->second : nullptr;
}

int32_t StoreTransaction::GetInt(std::string_view key, int32_t defaultValue) const {
    return PreferenceStore::ValueOr(Find(key), defaultValue);
}

float StoreTransaction::GetFloat(std::string_view key, float defaultValue) const {
    return PreferenceStore::ValueOr(Find(key), defaultValue);
}

std::string StoreTransaction::GetString(std::string_view key, std::string_view defaultValue) const {
    return PreferenceStore::ValueOr(Find(key), defaultValue);
}

bool StoreTransaction::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void StoreTransaction::SetInt(std::string_view key, int32_t value) {
    Put(key, Value(value));
}
void StoreTransaction::SetFloat(std::string_view key, float value) {
    Put(key, Value(value));
}
void StoreTransaction::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

int32_t StoreTransaction::AddInt(std::string_view key, int32_t delta) {
    int32_t sum = SaturatingAdd(GetInt(key, 0), delta);
    SetInt(key, sum);
    return sum;
}

void StoreTransaction::DeleteKey(std::string_view key) {
    Put(key, std::nullopt);
}

int32_t StoreTransaction::SaturatingAdd(int32_t value, int32_t delta) {
    // The 64-bit sum cannot overflow, so 2147483647 + 1 is clamped back to 2147483647 instead of
    // wrapping.
    int64_t sum = int64_t{value} + delta;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void StoreTransaction::Put(std::string_view key, std::optional<Value> value) {
    // This comes before the moves below, which would empty `value`. After a failure the overlay
    // still takes changes, so later reads stay consistent.
    if (database && failure.empty()) failure = value ? database->Write(key, *value) : database->Delete(key);
    auto change = std::find_if(changes.begin(), changes.end(), [&](const auto& c) { return c.first == key; });
    if (change == changes.end())
        changes.emplace_back(std::string(key), std::move(value));
    else
        change->second = std::move(value);
}
