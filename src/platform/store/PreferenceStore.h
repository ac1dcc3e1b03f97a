#pragma once
// The game's saved state: 32-bit integers, 32-bit floats and strings under string keys.
// Reads come from memory (everything is loaded when the store opens); every write is
// committed to `<directory>/prefs.sqlite` before the call returns. A write that cannot be
// saved is logged and kept in memory, so the running game stays consistent.
// Use a store from one thread (the main thread); two processes may share one file.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

class StoreDatabase;

class PreferenceStore {
public:
    enum class ValueType { Int, Float, String };
    // The alternatives are in the order of ValueType.
    using Value = std::variant<int32_t, float, std::string>;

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

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every entry, sorted by key (for state dumps).
    std::vector<Entry> Entries() const;
    static const char* TypeName(ValueType type);

    // The file behind the store; empty for a store in memory.
    const std::filesystem::path& FilePath() const { return filePath; }

private:
    // Lookups by string_view without building a std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PreferenceStore();
    const Value* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);

    ValueMap values;
    std::unique_ptr<StoreDatabase> database; // none for a store in memory
    std::filesystem::path filePath;
};
