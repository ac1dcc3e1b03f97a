/*
 * Keeps the toggle, the saved choice and the playing state in step. Start goes from the saved
 * value to the toggle to the source; a later change goes from the toggle through MusicCheck to the
 * store and the source. Both end in Apply.
 */
#include "core/SettingsLoader.h"

#include "core/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Check.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Toggle.h"

PR_DESCRIBE(SettingsLoader) {
    type.Operation("toggleMusic", &SettingsLoader::toggleMusic);
}

namespace {
constexpr int kMusicOn = 3;
constexpr int kMusicOff = 0;
} // namespace

void SettingsLoader::Start() {
    if (Camera* camera = Camera::Main()) camera->SetAspect(16.f / 9.f);
    PreferenceStore& prefs = PreferenceStore::Current();
    if (AudioSource* music = musicSource.Get()) music->volume = prefs.GetFloat(PrefKeys::MusicVolume, 0.f);
    PR_REQUIRE(musicToggle, "SettingsLoader on '", gameObject->GetName(), "' has no music toggle");
    // A fresh install has no "Music" and starts with the music off.
    musicToggle->SetIsOnWithoutNotify(prefs.GetInt(PrefKeys::Music, kMusicOff) == kMusicOn);
    Apply(musicToggle->IsOn());
}

void SettingsLoader::toggleMusic() {
    // A second change in the same frame replaces the waiting check, so only the toggle's final
    // state is saved and applied.
    if (musicCheck) StopRoutine(musicCheck);
    musicCheck = StartRoutine(MusicCheck());
}

Routine SettingsLoader::MusicCheck() {
    co_await WaitForEndOfFrame();
    // Cleared before the work, so the next toggleMusic does not try to stop a routine that has
    // already run.
    musicCheck = {};
    PR_REQUIRE_OR(musicToggle, co_return, "SettingsLoader on '", gameObject->GetName(),
                  "' has no music toggle");
    bool on = musicToggle->IsOn();
    PreferenceStore::Current().SetInt(PrefKeys::Music, on ? kMusicOn : kMusicOff);
    Apply(on);
}

// Acts only on a difference, so repeating the same state neither restarts nor interrupts the
// music.
void SettingsLoader::Apply(bool on) {
    AudioSource* music = musicSource.Get();
    PR_REQUIRE(music, "SettingsLoader on '", gameObject->GetName(), "' has no music source");
    // Play resumes a paused source where it stopped.
    if (on && !music->IsPlaying())
        music->Play();
    else if (!on && music->IsPlaying())
        music->Pause();
}
