#include "platform/store/PreferenceStore.h"

#include "platform/log/Log.h"
#include "platform/store/StoreDatabase.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::atomic<PreferenceStore*> currentStore{nullptr};

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

struct MoveOutcome {
    fs::path destination;
    std::string error; // empty when moved
};

// Renames the file and its companions to `<file>.corrupt-<time>` (-wal, -shm, -journal), so a
// player's data is kept for inspection and the next store starts clean.
MoveOutcome MoveAside(const fs::path& file) {
    MoveOutcome outcome;
    std::string base = ".corrupt-" + Timestamp();
    outcome.destination = WithSuffix(file, base);
    for (int n = 2; Exists(outcome.destination) || Exists(WithSuffix(outcome.destination, "-wal")); ++n)
        outcome.destination = WithSuffix(file, base + "-" + std::to_string(n));

    std::error_code error;
    fs::rename(file, outcome.destination, error);
    if (error) {
        outcome.error = error.message();
        return outcome;
    }
    // A log or journal left beside a fresh file would be replayed into it.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        fs::path from = WithSuffix(file, companion);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(outcome.destination, companion), error);
        if (error) {
            outcome.error = "cannot move " + from.string() + ": " + error.message();
            return outcome;
        }
    }
    return outcome;
}

} // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() {
    PreferenceStore* self = this;
    currentStore.compare_exchange_strong(self, nullptr);
}

PreferenceStore::OpenResult PreferenceStore::Open(const fs::path& directory) {
    return Open(directory, DefaultBusyTimeout);
}

PreferenceStore::OpenResult PreferenceStore::Open(const fs::path& directory,
                                                  std::chrono::milliseconds busyTimeout) {
    OpenResult result;
    if (directory.empty()) {
        result.error = "no data directory was given";
        return result;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        result.error = "cannot create the data directory " + directory.string() + ": " + error.message();
        return result;
    }
    if (!fs::is_directory(directory, error)) {
        result.error = "the data directory " + directory.string() + " is not a directory";
        return result;
    }

    fs::path file = directory / FileName;
    if (Exists(file) && !fs::is_regular_file(file, error)) {
        result.error = "the preference store " + file.string() + " is not a file";
        return result;
    }
    StoreDatabase::OpenOutcome outcome = StoreDatabase::Open(file, busyTimeout);
    if (outcome.status == StoreDatabase::Status::Corrupt) {
        MoveOutcome moved = MoveAside(file);
        if (!moved.error.empty()) {
            result.error = "the preference store " + file.string() + " cannot be read (" + outcome.reason +
                           ") and cannot be moved aside: " + moved.error;
            return result;
        }
        Log::Error("the preference store ", file.string(), " cannot be read (", outcome.reason,
                   "); moved it to ", moved.destination.string(), " and started a fresh store");
        outcome = StoreDatabase::Open(file, busyTimeout);
    }
    if (outcome.status != StoreDatabase::Status::Ok) {
        result.error = "cannot open the preference store " + file.string() + ": " + outcome.reason;
        return result;
    }

    result.store.reset(new PreferenceStore());
    result.store->database = std::move(outcome.database);
    result.store->filePath = file;
    result.store->values.reserve(outcome.entries.size());
    for (Entry& entry : outcome.entries)
        result.store->values.emplace(std::move(entry.key), std::move(entry.value));
    return result;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

fs::path PreferenceStore::DefaultDirectory() {
    // Relative values of these variables are ignored, as the XDG base directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "pedal-rush";
    const char* home = std::getenv("HOME");
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "pedal-rush";
    return fs::path("pedal-rush-data");
}

PreferenceStore& PreferenceStore::Current() {
    if (PreferenceStore* store = currentStore.load(std::memory_order_acquire)) return *store;
    // Never destroyed: something may still save a value during shutdown.
    static PreferenceStore* fallback = [] {
        Log::Error("no preference store was opened; using one in memory, so nothing will be saved");
        return OpenInMemory().release();
    }();
    return *fallback;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) {
    currentStore.store(store, std::memory_order_release);
}

PreferenceStore::CurrentScope::CurrentScope(PreferenceStore& store)
    : previous(currentStore.exchange(&store, std::memory_order_acq_rel)) {}

PreferenceStore::CurrentScope::~CurrentScope() {
    currentStore.store(previous, std::memory_order_release);
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = Find(key);
    const auto* number = value ? std::get_if<int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const auto* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PreferenceStore::Set(std::string_view key, Value value) {
    auto found = values.find(key);
    if (found == values.end())
        found = values.emplace(std::string(key), std::move(value)).first;
    else
        found->second = std::move(value);
    if (!database) return;
    std::string failure = database->Write(key, found->second);
    if (!failure.empty()) Log::Error("preference \"", key, "\" was not saved: ", failure);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto found = values.find(key);
    if (found != values.end()) values.erase(found);
    if (!database) return;
    std::string failure = database->Delete(key);
    if (!failure.empty())
        Log::Error("preference \"", key, "\" was not deleted from the saved data: ", failure);
}

void PreferenceStore::DeleteAll() {
    values.clear();
    if (!database) return;
    std::string failure = database->DeleteAll();
    if (!failure.empty()) Log::Error("the saved preferences were not deleted: ", failure);
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values)
        entries.push_back({key, value});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

const char* PreferenceStore::TypeName(ValueType type) {
    switch (type) {
    case ValueType::Int:
        return "int";
    case ValueType::Float:
        return "float";
    case ValueType::String:
        return "string";
    }
    return "unknown";
}
