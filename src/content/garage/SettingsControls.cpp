/*
 * Passes changes from the controls to PlayerSettings and fills the controls from it on enable. The
 * setters go through Settings(), which reports a missing instance, and the change is then dropped;
 * OnEnable falls back to the saved values instead.
 */
#include "content/garage/SettingsControls.h"

#include "core/PlayerSettings.h"
#include "platform/log/Check.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

PR_DESCRIBE(SettingsControls) {
    type.Operation("SetMusicVolume", &SettingsControls::SetMusicVolume);
    type.Operation("SetEffectsVolume", &SettingsControls::SetEffectsVolume);
    type.Operation("SetFullscreen", &SettingsControls::SetFullscreen);
    type.Operation("SetPauseOnFocusLoss", &SettingsControls::SetPauseOnFocusLoss);
}

namespace {

// Callers must test the result: null means there is no instance, which has already been reported
// here.
PlayerSettings* Settings() {
    PlayerSettings* settings = PlayerSettings::Instance();
    PR_REQUIRE_OR(settings, return nullptr,
                  "settings panel: the run has no PlayerSettings; the change is not kept");
    return settings;
}

} // namespace

void SettingsControls::SetMusicVolume(float volume) {
    if (PlayerSettings* s = Settings()) s->SetMusicVolume(volume);
}

void SettingsControls::SetEffectsVolume(float volume) {
    if (PlayerSettings* s = Settings()) s->SetEffectsVolume(volume);
}

void SettingsControls::SetFullscreen(bool on) {
    if (PlayerSettings* s = Settings()) s->SetFullscreen(on);
}

void SettingsControls::SetPauseOnFocusLoss(bool on) {
    if (PlayerSettings* s = Settings()) s->SetPauseOnFocusLoss(on);
}

void SettingsControls::OnEnable() {
    // Before the run's settings wake, the saved ones are what they will apply.
    PlayerSettings* settings = PlayerSettings::Instance();
    PlayerSettings::Values v = settings ? settings->Current() : PlayerSettings::Saved(false);
    // Filling a control without notifying keeps it from calling its bound setter, which would send
    // the value just read back as a change. Controls that are not linked are skipped.
    if (Slider* s = musicVolume.Get()) s->SetValueWithoutNotify(v.musicVolume);
    if (Slider* s = effectsVolume.Get()) s->SetValueWithoutNotify(v.effectsVolume);
    if (Toggle* t = fullscreen.Get()) t->SetIsOnWithoutNotify(v.fullscreen);
    if (Toggle* t = pauseOnFocusLoss.Get()) t->SetIsOnWithoutNotify(v.pauseOnFocusLoss);
}
