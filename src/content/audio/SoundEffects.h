#pragma once
// The game's short sounds, synthesised: interface click, coin, pickup, extra life, crash, nitro,
// beep (bomb timer), whoosh (near miss, wind) and the start countdown.

#include "platform/audio/AudioClip.h"

class SoundEffects {
public:
    static AudioClipPtr Click();
    static AudioClipPtr Coin();
    static AudioClipPtr Pickup();
    static AudioClipPtr Heart();
    static AudioClipPtr Crash();
    static AudioClipPtr Nitro();
    static AudioClipPtr Beep();
    static AudioClipPtr Whoosh();
    static AudioClipPtr Countdown();
};
