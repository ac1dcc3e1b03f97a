#pragma once
// The persistent audio service: one for the whole run, reached through Instance(). It plays
// the short interface sounds (the button click above all) on its effects source. The first
// one created registers itself and survives scene loads; a later copy destroys its whole
// object, so a scene may carry one without checking whether the run already has it.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

class AudioSource;

class SoundManager : public Component {
    PR_COMPONENT(SoundManager, Component)
public:
    Ref<AudioSource> bgAudioSource;     // background music
    Ref<AudioSource> soundsAudioSource; // one-shot sounds
    AudioClipPtr buttonClickClip;
    AudioClipPtr coinPopClip, coinPickClip; // carried for the scenes; nothing plays them
    AudioClipPtr coinsCollectClip;          // the results screen's count-up

    // The registered sound manager of the running engine; none before the first one wakes.
    static SoundManager* Instance();
    // Plays the button click of the registered sound manager; without one, says so once.
    static void PlayClick();

    // Plays `clip` once on the effects source, over whatever plays there.
    void PlayOneShotClip(const AudioClipPtr& clip);
    void SetSoundFx(float volume);
    void SetMusicFx(float volume);

    void Awake() override;
};
