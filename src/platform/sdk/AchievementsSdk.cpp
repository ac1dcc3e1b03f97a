/*
 * Turns a TOML list into checked achievement records and keeps each one's progress as integers in
 * a preference store. Load or LoadFile has to run first, because the progress calls look the
 * achievement up in `list` and do nothing for an id that is not there. The id and header forms of
 * AddProgress resolve to a record and hand it to the third form, which does the saving in one
 * store transaction. Listeners hear of an unlock after that transaction call has returned.
 */
#include "platform/sdk/AchievementsSdk.h"

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

namespace {

// A whole number of 32 bits under `key`; the reason in `error` when it is missing or not one.
std::optional<int32_t> ReadInt(const toml::table& t, const std::string& where, const char* key,
                               std::string& error) {
    const toml::node* n = t.get(key);
    // value_exact takes TOML integers without converting, so 3.0 or "3" is refused just like a
    // missing key.
    std::optional<int64_t> v = n ? n->value_exact<int64_t>() : std::nullopt;
    // The range check comes before the cast, which would otherwise change the number: 2147483648
    // is refused here instead of becoming negative.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
        error = where + ": \"" + key + "\" must be a whole number";
        return std::nullopt;
    }
    return static_cast<int32_t>(*v);
}

std::optional<std::string> ReadText(const toml::table& t, const std::string& where, const char* key,
                                    bool required, std::string& error) {
    const toml::node* n = t.get(key);
    // A missing optional key gives an empty string, not nullopt. Load's chain of reads takes
    // nullopt as a failure, so the two must stay distinct.
    if (!n && !required) return std::string();
    std::optional<std::string> v = n ? n->value_exact<std::string>() : std::nullopt;
    if (!v) error = where + ": \"" + key + "\" must be a text";
    return v;
}

} // namespace

AchievementsSdk& AchievementsSdk::Shared() {
    static AchievementsSdk shared;
    return shared;
}

PreferenceStore& AchievementsSdk::Store() const {
    // Decided anew on each call, so SetStore takes effect from the next read or write.
    return store ? *store : PreferenceStore::Current();
}

// Id 7 gives "Achievements.Progress.7". This is the name under which progress is saved, so another
// prefix would make existing progress read as 0.
std::string AchievementsSdk::ProgressKey(int32_t id) {
    return "Achievements.Progress." + std::to_string(id);
}

bool AchievementsSdk::Load(std::string_view text, std::string& error) {
    // The old list goes before parsing starts, which is why every early return below leaves no
    // achievements. Pointers obtained earlier from Find or List are invalid from here on.
    list.clear();
    loaded = true;
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& e) {
        error = std::string("not TOML: ") + std::string(e.description());
        return false;
    }
    const toml::array* entries = root.get_as<toml::array>("achievement");
    if (!entries) {
        error = "no [[achievement]] entries";
        return false;
    }
    // Entries are gathered apart and moved into `list` once all have passed, so a bad third entry
    // does not leave the first two loaded.
    std::vector<AchievementInfo> read;
    for (size_t i = 0; i < entries->size(); ++i) {
        // Counted from 1 for the reader of the message: index 0 is reported as "achievement 1".
        const std::string where = "achievement " + std::to_string(i + 1);
        const toml::table* t = entries->get(i)->as_table();
        if (!t) {
            error = where + " is not a table";
            return false;
        }
        AchievementInfo a;
        // Each read runs only if the one before it succeeded, so `error` keeps the first bad field
        // and `counts` holds a value only when all six reads did. That one check therefore covers
        // every dereference below.
        auto id = ReadInt(*t, where, "id", error);
        auto header = id ? ReadText(*t, where, "header", true, error) : std::nullopt;
        auto target = header ? ReadInt(*t, where, "target", error) : std::nullopt;
        auto reward = target ? ReadInt(*t, where, "reward", error) : std::nullopt;
        auto icon = reward ? ReadText(*t, where, "icon", false, error) : std::nullopt;
        auto counts = icon ? ReadText(*t, where, "counts", false, error) : std::nullopt;
        if (!counts) return false;
        // Progress and AddProgress clamp to the range 0 to target, and std::clamp requires that
        // the upper bound is not below the lower one.
        if (*target < 1 || *reward < 0) {
            error = where + ": the target must be at least 1 and the reward not negative";
            return false;
        }
        auto same = [&](const AchievementInfo& b) { return b.id == *id; };
        if (std::any_of(read.begin(), read.end(), same)) {
            error = where + ": the id " + std::to_string(*id) + " is used twice";
            return false;
        }
        read.push_back({*id, *header, *icon, *target, *reward, *counts});
    }
    list = std::move(read);
    return true;
}

bool AchievementsSdk::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    // Checked after the read, so a failed open ends here and is logged as unreadable instead of
    // being parsed as an empty text.
    if (!in) {
        list.clear();
        loaded = true;
        Log::Error("achievements: cannot read ", file.string(), "; there are no achievements");
        return false;
    }
    if (!Load(text.str(), error)) {
        Log::Error("achievements: ", file.string(), " is not a list of achievements (", error,
                   "); there are no achievements");
        return false;
    }
    Log::Plain("achievements: ", list.size(), " from ", file.string());
    return true;
}

const AchievementInfo* AchievementsSdk::Find(int32_t id) const {
    for (const AchievementInfo& a : list)
        if (a.id == id) return &a;
    return nullptr;
}

// Headers are not checked for duplicates when loading; if two entries share one, the earlier entry
// in the list is returned.
const AchievementInfo* AchievementsSdk::FindByHeader(std::string_view header) const {
    for (const AchievementInfo& a : list)
        if (a.header == header) return &a;
    return nullptr;
}

int32_t AchievementsSdk::Progress(int32_t id) const {
    const AchievementInfo* a = Find(id);
    // The saved number is limited to the current target: with 15 saved and a target of 10 this
    // returns 10, and a negative number returns 0. The store itself is not changed.
    return a ? std::clamp(Store().GetInt(ProgressKey(id), 0), 0, a->target) : 0;
}

bool AchievementsSdk::IsUnlocked(int32_t id) const {
    // The id must still be in the list, and the saved value must be exactly 1.
    return unlockedKey && Find(id) && Store().GetInt(unlockedKey(id), 0) == 1;
}

bool AchievementsSdk::AddProgress(int32_t id, int32_t count) {
    const AchievementInfo* a = Find(id);
    if (!a) {
        Log::Error("achievements: progress for the achievement ", id,
                   ", which is not in the list, is ignored");
        return false;
    }
    return AddProgress(*a, count);
}

bool AchievementsSdk::AddProgress(std::string_view header, int32_t count) {
    const AchievementInfo* a = FindByHeader(header);
    if (!a) {
        Log::Error("achievements: progress for \"", header, "\", which is not in the list, is ignored");
        return false;
    }
    return AddProgress(*a, count);
}

bool AchievementsSdk::AddProgress(const AchievementInfo& achievement, int32_t count) {
    if (count < 1) {
        Log::Error("achievements: a progress of ", count, " for the achievement ", achievement.id,
                   " is ignored");
        return false;
    }
    const int32_t id = achievement.id;
    const int32_t target = achievement.target;
    const std::string key = ProgressKey(id);
    // An empty key stands for "cannot unlock": progress is still saved, but the unlock step below
    // is skipped.
    const std::string unlockKey = unlockedKey ? unlockedKey(id) : std::string();
    bool unlockedNow = false;
    Store().Transaction([&](StoreTransaction& t) {
        const int32_t before = std::clamp(t.GetInt(key, 0), 0, target);
        // The count is cut to what is left before it is added, so the sum cannot overflow. With 8
        // of 10 done and a count of 2147483647, 2 is added and the result is 10.
        const int32_t after = before + std::min(count, target - before);
        // Compared with the raw saved number, not the clamped one, so a saved 15 for a target of
        // 10 is rewritten as 10, while an unchanged number causes no write.
        if (after != t.GetInt(key, 0)) t.SetInt(key, after);
        // Tested on every call, not just on the one that reaches the target. Progress that was
        // already full before an unlock key was set therefore unlocks at the next call, and an
        // achievement already marked 1 is not announced again.
        if (after >= target && !unlockKey.empty() && t.GetInt(unlockKey, 0) != 1) {
            t.SetInt(unlockKey, 1);
            unlockedNow = true;
        }
    });
    // Raised outside the transaction's callback, so a listener that reads or adds progress does
    // not do so from inside it.
    if (unlockedNow) onUnlocked.Invoke(id);
    return true;
}
