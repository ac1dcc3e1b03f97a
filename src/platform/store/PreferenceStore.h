#pragma once
// The game's saved state: 32-bit integers, 32-bit floats and strings under string keys.
// Reads come from memory (everything is loaded when the store opens); every write is
// committed to `<directory>/prefs.sqlite` before the call returns. A write that cannot be
// saved is logged and kept in memory, so the running game stays consistent.
//
// Two copies of the game may share the file. Each one's memory is brought up to date with what
// the others saved:
// - by Refresh, which the game calls once per frame (a cheap check of SQLite's data version
//   while nothing changed; the file is read again only when another copy committed);
// - at the start of every AddInt and Transaction, inside the file's write lock, so that they
//   add to the latest saved value and no copy's change is lost.
// Between two refreshes a read may show a value another copy has since replaced. A plain Set*
// replaces whatever is saved, so a change that depends on the old value (coins, counters, a
// purchase) goes through AddInt or a Transaction.
// Use a store from one thread (the main thread).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class StoreDatabase;
class StoreTransaction;

class PreferenceStore {
public:
    enum class ValueType { Int, Float, String };
    // The alternatives are in the order of ValueType.
    using Value = std::variant<int32_t, float, std::string>;
    // What `value` holds when it is a T; `fallback` when it is missing or of another type.
    template <typename T> static T ValueOr(const Value* value, T fallback) {
        const T* held = value ? std::get_if<T>(value) : nullptr;
        return held ? *held : fallback;
    }
    static std::string ValueOr(const Value* value, std::string_view fallback) {
        const std::string* held = value ? std::get_if<std::string>(value) : nullptr;
        return held ? *held : std::string(fallback);
    }

    struct Entry {
        std::string key;
        Value value;

        ValueType Type() const { return static_cast<ValueType>(value.index()); }
    };

    struct OpenResult {
        std::unique_ptr<PreferenceStore> store; // none when the store could not be opened
        std::string error;                      // why, in words fit for the player

        bool Ok() const { return store != nullptr; }
    };

    static constexpr std::chrono::milliseconds DefaultBusyTimeout{2000};
    static constexpr const char* FileName = "prefs.sqlite";

    // Opens or creates `<directory>/prefs.sqlite`, creating the directory if needed. A file
    // that is not a readable store is renamed aside (never deleted) and a fresh one is made.
    // When nothing can be written (a full disk, a read-only folder holding the file) the store
    // carries on in memory with the saved values, after one line in the error log.
    static OpenResult Open(const std::filesystem::path& directory);
    // The same, waiting at most `busyTimeout` for another process that holds the file.
    static OpenResult Open(const std::filesystem::path& directory, std::chrono::milliseconds busyTimeout);
    // A store that lives only in memory; nothing is saved.
    static std::unique_ptr<PreferenceStore> OpenInMemory();
    // $XDG_DATA_HOME/pedal-rush, or $HOME/.local/share/pedal-rush.
    static std::filesystem::path DefaultDirectory();

    // The process-wide store of the running game. Without one set, a store in memory is
    // made on first use (and an error logged once) so that nothing crashes.
    static PreferenceStore& Current();
    // Does not take ownership; a store that is destroyed unsets itself.
    static void SetCurrent(PreferenceStore* store);
    // Makes a store the current one while it lives, then puts back the one before. Declared
    // before the engine, it keeps the store current while the engine's shutdown still saves.
    class CurrentScope {
    public:
        explicit CurrentScope(PreferenceStore& store);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        PreferenceStore* previous;
    };

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key that is absent, or was written under another type, reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Writing a key under a new type replaces its old value.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Adds to the latest saved value in one transaction and returns the sum, which stops at
    // the limits of a 32-bit integer. An absent key, or one of another type, counts as 0.
    int32_t AddInt(std::string_view key, int32_t delta);
    // Runs `body` inside one transaction: its writes are saved all together or not at all, and
    // its reads see the latest saved values (another copy waits meanwhile). Returns false when
    // the body cancelled, in which case nothing changes; a failure to save is logged and the
    // writes are kept in memory, as for a single write. Use only the transaction inside the
    // body, not the store.
    bool Transaction(const std::function<void(StoreTransaction&)>& body);
    // Reads the values again if another copy of the game has saved since the last look.
    void Refresh();

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every entry, sorted by key (for state dumps).
    std::vector<Entry> Entries() const;
    static const char* TypeName(ValueType type);

    // The file the values came from; empty for a store made in memory.
    const std::filesystem::path& FilePath() const { return filePath; }

private:
    friend class StoreTransaction;

    // Lookups by string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    // Changes the file refused, kept over a reload from the file; none means deleted.
    struct Unsaved {
        bool clearedAll = false;
        std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>> changes;
    };

    PreferenceStore();
    static std::unique_ptr<PreferenceStore> InMemory(const std::filesystem::path& file,
                                                     std::vector<Entry> entries);
    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    // Puts a change into memory, remembering it when the file did not take it.
    void Apply(std::string_view key, std::optional<Value> value, bool saved);
    // False, with the reason, when the file could not be read.
    bool ReloadIfChanged(std::string& failure);
    bool RefusedInsideTransaction(const char* what) const;

    ValueMap values;
    std::unique_ptr<StoreDatabase> database; // none for a store in memory
    std::filesystem::path filePath;
    Unsaved unsaved;
    bool inTransaction = false;
    bool refreshFailing = false; // logged once until a refresh works again
};
