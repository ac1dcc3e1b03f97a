/*
 * Ties each sound name to the function that synthesises it and keeps the finished clips with the
 * running engine. Get finds the maker, then the cache, and calls the maker only when the cache
 * holds no clip of that name. Has and Names read the table alone, while Music fetches its matches
 * through Get.
 */
#include "content/audio/GameClips.h"

#include "content/audio/EngineLoop.h"
#include "content/audio/MusicLoops.h"
#include "content/audio/SoundEffects.h"
#include "content/audio/TrafficEngineLoop.h"
#include "platform/engine/RunContext.h"
#include "platform/log/Log.h"

#include <map>
#include <mutex>

namespace {

using Maker = AudioClipPtr (*)();

const std::map<std::string, Maker>& Makers() {
    // Built on the first call and constant from then on, so it is read without a lock. The map's
    // sorting gives Names and Music their name order.
    static const std::map<std::string, Maker> makers = {
        {"click", &SoundEffects::Click},
        {"coin", &SoundEffects::Coin},
        {"pickup", &SoundEffects::Pickup},
        {"heart", &SoundEffects::Heart},
        {"crash", &SoundEffects::Crash},
        {"nitro", &SoundEffects::Nitro},
        {"beep", &SoundEffects::Beep},
        {"whoosh", &SoundEffects::Whoosh},
        {"countdown", &SoundEffects::Countdown},
        {"engine_loop", &EngineLoop::Make},
        {"music_ride_1", &MusicLoops::Ride1},
        {"music_ride_2", &MusicLoops::Ride2},
        {"music_menu_1", &MusicLoops::Menu1},
        {"car_engine_loop", &TrafficEngineLoop::Petrol},
        {"diesel_engine_loop", &TrafficEngineLoop::Diesel},
    };
    return makers;
}

// The clips one engine has made.
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr> clips;
};

} // namespace

AudioClipPtr GameClips::Get(const std::string& name) {
    auto maker = Makers().find(name);
    if (maker == Makers().end()) {
        Log::Error("there is no sound named '", name, "'");
        return nullptr;
    }
    ClipCache* cache = RunState<ClipCache>();
    if (!cache) return maker->second(); // no engine to keep it: made afresh every time
    // Held while the maker runs, so two threads asking for one clip synthesise it once. A maker
    // must not call Get itself, as this mutex can't be locked twice by one thread.
    std::lock_guard lock(cache->mutex);
    // A new name gets an empty entry here, which the next line fills in place.
    AudioClipPtr& clip = cache->clips[name];
    if (!clip) clip = maker->second();
    return clip;
}

bool GameClips::Has(const std::string& name) {
    return Makers().count(name) > 0;
}

std::vector<std::string> GameClips::Names() {
    std::vector<std::string> names;
    for (auto& [name, maker] : Makers())
        names.push_back(name);
    return names;
}

std::vector<AudioClipPtr> GameClips::Music(const std::string& prefix) {
    std::vector<AudioClipPtr> out;
    // rfind at position 0 tests the start of the name. The second test keeps other sounds out: the
    // prefix "c" matches "coin" but returns nothing.
    for (auto& [name, maker] : Makers())
        if (name.rfind(prefix, 0) == 0 && name.rfind("music_", 0) == 0) out.push_back(Get(name));
    return out;
}
