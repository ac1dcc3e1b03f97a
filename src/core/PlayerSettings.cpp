#include "core/PlayerSettings.h"

#include "core/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(PlayerSettings) {
    type.Operation("SetMusicVolume", &PlayerSettings::SetMusicVolume);
    type.Operation("SetEffectsVolume", &PlayerSettings::SetEffectsVolume);
    type.Operation("SetFullscreen", &PlayerSettings::SetFullscreen);
    type.Operation("SetPauseOnFocusLoss", &PlayerSettings::SetPauseOnFocusLoss);
    type.Property("musicVolume", &PlayerSettings::MusicVolume);
    type.Property("effectsVolume", &PlayerSettings::EffectsVolume);
    type.Property("fullscreen", &PlayerSettings::Fullscreen);
    type.Property("pauseOnFocusLoss", &PlayerSettings::PauseOnFocusLoss);
    type.Property("heldForFocus", &PlayerSettings::HeldForFocus);
}

namespace {

// A saved volume: absent is the default; a value of another type, or not a number, is the
// default too, and one outside 0..1 the nearest end.
float SavedVolume(const PreferenceStore& prefs, const char* key, float fallback, bool report) {
    if (!prefs.HasKey(key)) return fallback;
    float value = prefs.GetFloat(key, NAN);
    if (!std::isfinite(value)) {
        if (report) Log::Error("settings: the saved \"", key, "\" is not a volume; using ", fallback);
        return fallback;
    }
    float kept = std::clamp(value, 0.f, 1.f);
    if (kept != value && report)
        Log::Error("settings: the saved \"", key, "\" ", value, " is outside 0 to 1; using ", kept);
    return kept;
}

// A saved switch, 1 on and 0 off: absent or of another type is the default, a number below 0
// is off and one above 1 is on.
bool SavedSwitch(const PreferenceStore& prefs, const char* key, bool fallback, bool report) {
    if (!prefs.HasKey(key)) return fallback;
    int32_t a = prefs.GetInt(key, 0), b = prefs.GetInt(key, 1);
    if (a != b) {
        if (report) Log::Error("settings: the saved \"", key, "\" is not 0 or 1; using ", fallback ? 1 : 0);
        return fallback;
    }
    bool on = a > 0;
    if ((a < 0 || a > 1) && report)
        Log::Error("settings: the saved \"", key, "\" ", a, " is not 0 or 1; using ", on ? 1 : 0);
    return on;
}

// A volume from the panel, or none (logged) when it is not a number.
bool Accept(float& volume, const char* what) {
    if (!std::isfinite(volume)) {
        Log::Error("settings: ", what, " ", volume, " is not a volume; nothing changes");
        return false;
    }
    volume = std::clamp(volume, 0.f, 1.f);
    return true;
}

} // namespace

PlayerSettings::Values PlayerSettings::Saved(bool report) {
    const PreferenceStore& prefs = PreferenceStore::Current();
    Values defaults, v;
    v.musicVolume = SavedVolume(prefs, PrefKeys::SettingsMusicVolume, defaults.musicVolume, report);
    v.effectsVolume = SavedVolume(prefs, PrefKeys::SettingsEffectsVolume, defaults.effectsVolume, report);
    v.fullscreen = SavedSwitch(prefs, PrefKeys::SettingsFullscreen, defaults.fullscreen, report);
    v.pauseOnFocusLoss =
        SavedSwitch(prefs, PrefKeys::SettingsPauseOnFocusLoss, defaults.pauseOnFocusLoss, report);
    return v;
}

PlayerSettings* PlayerSettings::Instance() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Context().Registered<PlayerSettings>().Get() : nullptr;
}

void PlayerSettings::Awake() {
    Engine& engine = gameObject->GetEngine();
    Ref<PlayerSettings>& registered = engine.Context().Registered<PlayerSettings>();
    if (registered && registered.Get() != this) {
        // The run has its settings already (an earlier scene brought them).
        engine.Destroy(gameObject);
        return;
    }
    registered = this;
    engine.DontDestroyOnLoad(gameObject);
    values = Saved(true);
    ApplyVolumes();
    ApplyFullscreen();
}

void PlayerSettings::SetMusicVolume(float volume) {
    if (!Accept(volume, "music volume")) return;
    values.musicVolume = volume;
    PreferenceStore::Current().SetFloat(PrefKeys::SettingsMusicVolume, volume);
    ApplyVolumes();
}

void PlayerSettings::SetEffectsVolume(float volume) {
    if (!Accept(volume, "effects volume")) return;
    values.effectsVolume = volume;
    PreferenceStore::Current().SetFloat(PrefKeys::SettingsEffectsVolume, volume);
    ApplyVolumes();
}

void PlayerSettings::SetFullscreen(bool fullscreen) {
    values.fullscreen = fullscreen;
    PreferenceStore::Current().SetInt(PrefKeys::SettingsFullscreen, fullscreen ? 1 : 0);
    ApplyFullscreen();
}

void PlayerSettings::SetPauseOnFocusLoss(bool pause) {
    values.pauseOnFocusLoss = pause;
    PreferenceStore::Current().SetInt(PrefKeys::SettingsPauseOnFocusLoss, pause ? 1 : 0);
    if (!pause && held) Release();
}

void PlayerSettings::ApplyVolumes() {
    AudioListener::SetGroupVolume(AudioGroup::Music, values.musicVolume);
    AudioListener::SetGroupVolume(AudioGroup::Effects, values.effectsVolume);
}

void PlayerSettings::ApplyFullscreen() {
    // Asking again for what the window already is would still resize it.
    if (Screen::FullScreen() != values.fullscreen) Screen::SetFullScreen(values.fullscreen);
}

void PlayerSettings::Update() {
    Input* input = gameObject->GetEngine().FindSystem<Input>();
    bool focused = !input || input->HasFocus();
    bool hold = values.pauseOnFocusLoss && !focused;
    if (hold && !held)
        Hold();
    else if (!hold && held)
        Release();
    else if (held && Time::TimeScale() != 0) {
        // Something started time again meanwhile (a scene that woke): that is what comes back.
        heldTimeScale = Time::TimeScale();
        Time::SetTimeScale(0);
    }
}

void PlayerSettings::OnDisable() {
    if (held) Release();
}

void PlayerSettings::Hold() {
    held = true;
    heldTimeScale = Time::TimeScale();
    Time::SetTimeScale(0);
    AudioListener::SetSuspended(true);
}

void PlayerSettings::Release() {
    held = false;
    // A pause the player chose before the focus went is given back as it was.
    if (Time::TimeScale() == 0) Time::SetTimeScale(heldTimeScale);
    AudioListener::SetSuspended(false);
}
