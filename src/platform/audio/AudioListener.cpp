/*
 * Passes the global sound settings on to the AudioSystem of the running engine and enters each
 * enabled listener in that system's list. No setting is stored here, so destroying a listener
 * loses none. Without a running engine each static call logs an error; setters then do nothing and
 * getters answer volume 1, not paused and not suspended.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

PR_DESCRIBE(AudioListener) {
    type.StaticOperation("SetVolume", &AudioListener::SetVolume);
    type.StaticOperation("SetPause", &AudioListener::SetPause);
}

namespace {
// `what` is the calling method's name, used only for the log line. Callers must handle null.
AudioSystem* RunningSystem(const char* what) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Log::Error("AudioListener.", what, ": no engine is running");
        return nullptr;
    }
    return &engine->System<AudioSystem>();
}
} // namespace

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* s = RunningSystem("SetVolume")) s->SetListenerVolume(volume);
}

float AudioListener::GetVolume() {
    AudioSystem* s = RunningSystem("GetVolume");
    return s ? s->ListenerVolume() : 1.f;
}

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* s = RunningSystem("SetPause")) s->SetListenerPaused(paused);
}

bool AudioListener::IsPaused() {
    AudioSystem* s = RunningSystem("IsPaused");
    return s && s->ListenerPaused();
}

void AudioListener::SetGroupVolume(AudioGroup group, float volume) {
    if (AudioSystem* s = RunningSystem("SetGroupVolume")) s->SetGroupVolume(group, volume);
}

float AudioListener::GroupVolume(AudioGroup group) {
    AudioSystem* s = RunningSystem("GroupVolume");
    return s ? s->GroupVolume(group) : 1.f;
}

void AudioListener::SetSuspended(bool suspended) {
    if (AudioSystem* s = RunningSystem("SetSuspended")) s->SetSuspended(suspended);
}

bool AudioListener::IsSuspended() {
    AudioSystem* s = RunningSystem("IsSuspended");
    return s && s->Suspended();
}

void AudioListener::OnEnable() {
    // Uses the engine that owns the object, not the current one as the static calls do.
    gameObject->GetEngine().System<AudioSystem>().AddListener(this);
}

void AudioListener::OnDisable() {
    // FindSystem can answer null, in which case there is no list to leave.
    if (auto* s = gameObject->GetEngine().FindSystem<AudioSystem>()) s->RemoveListener(this);
}
