#pragma once
// Stands in for the platform's achievements package: the list of achievements (id, header,
// icon, the progress that unlocks it, its reward, and which kind of play counts towards it),
// read from a TOML file; each one's progress kept in the preference store; and the observer
// that unlocks an achievement, in the same transaction as the progress that reaches its
// target, by writing 1 under the key the game hands down.
//
// Saved progress under an id the list no longer has is left alone and never read.
// Main thread only.

#include "platform/engine/Event.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class PreferenceStore;

struct AchievementInfo {
    int32_t id = 0;
    std::string header;
    std::string icon;   // a name the game draws (e.g. "ride", "near-miss", "coin")
    int32_t target = 1; // progress that unlocks it, at least 1
    int32_t reward = 0; // coins, paid by the game when claimed
    std::string counts; // the kind of play that adds progress (e.g. "rides"); the game binds it
};

class AchievementsSdk {
public:
    static constexpr const char* FileName = "achievements.toml";

    // The package of the running game.
    static AchievementsSdk& Shared();

    // Replaces the list with the `[[achievement]]` entries of `text`. A text that is not such
    // a list (bad TOML, a missing or mistyped field, a target below 1, an id twice) leaves no
    // achievements and says why in `error`.
    bool Load(std::string_view text, std::string& error);
    // The same from a file; a missing or bad file leaves no achievements after one log line.
    bool LoadFile(const std::filesystem::path& file);
    // Whether Load or LoadFile ran, whatever it found.
    bool Loaded() const { return loaded; }
    const std::vector<AchievementInfo>& List() const { return list; }
    const AchievementInfo* Find(int32_t id) const;
    const AchievementInfo* FindByHeader(std::string_view header) const;

    // The key the unlock writes 1 under, from the game. Without one nothing unlocks.
    void SetUnlockedKey(std::function<std::string(int32_t)> key) { unlockedKey = std::move(key); }
    // The store progress is kept in; none: PreferenceStore::Current().
    void SetStore(PreferenceStore* s) { store = s; }

    // Saved progress, 0 for an id that is not in the list.
    int32_t Progress(int32_t id) const;
    bool IsUnlocked(int32_t id) const;

    // Adds `count` (at least 1) to an achievement's progress, which stops at its target; the
    // achievement unlocks when the progress reaches it. False, with a log line, for an
    // achievement that is not in the list or a count below 1.
    bool AddProgress(int32_t id, int32_t count);
    bool AddProgress(std::string_view header, int32_t count);
    bool AddProgress(const AchievementInfo& achievement, int32_t count);

    // Raised with the id after an achievement unlocked.
    Event<int32_t> onUnlocked;

    static std::string ProgressKey(int32_t id);

private:
    PreferenceStore& Store() const;

    std::vector<AchievementInfo> list;
    std::function<std::string(int32_t)> unlockedKey;
    PreferenceStore* store = nullptr;
    bool loaded = false;
};
