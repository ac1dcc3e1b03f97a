#pragma once
// Every sound of the game by name, synthesised the first time it is asked for (there are no
// sound files) and kept by the running engine; with no engine alive each ask makes it afresh.
// Names: click, coin, pickup, heart, crash, nitro, beep, whoosh, countdown, engine_loop,
// car_engine_loop, diesel_engine_loop, music_ride_1, music_ride_2, music_menu_1.

#include "platform/audio/AudioClip.h"

#include <string>
#include <vector>

class GameClips {
public:
    // The clip of that name; none, with a line in the error log, for a name the game lacks.
    static AudioClipPtr Get(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    // The music loops whose names start with `prefix` (e.g. "music_ride_"), in name order.
    static std::vector<AudioClipPtr> Music(const std::string& prefix);
};
