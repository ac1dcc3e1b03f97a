#pragma once
// What a source plays, for the game's two volume settings: the music, or every other sound.
// Each group has one volume in the running engine (AudioListener::SetGroupVolume).

enum class AudioGroup { Effects, Music };
