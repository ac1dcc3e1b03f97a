/*
 * Runs the sound of one engine, once per Render. For each tracked source Advance moves the
 * playback clocks and drops finished voices, then Sync brings the backend in line with what is
 * left. Clocks never ask the backend, so sounds end on time even when it has no voice for them.
 * Volumes, pause and suspension are only stored by their setters; the next Render applies them
 * through ParamsFor.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/RunContext.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// The backend an engine's sound system is made with on first use.
struct DefaultBackendChoice {
    AudioBackendKind kind = AudioBackendKind::Null;
};

// Devices that failed once are not tried again in this process: each try makes the system's
// sound library print its own complaints, and the answer will not change.
std::set<std::string>& FailedDevices() {
    static std::set<std::string> failed;
    return failed;
}

// A clip ending within a microsecond of its length counts as ended, so that frame times that
// add up to the length in float arithmetic end it on that frame.
constexpr double EndSlack = 1e-6;

// A pitch of 5 plays at 3, -1 holds at 0, and one that is not finite plays at 1.
float PlaybackRate(const AudioSource& s) {
    return std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.f, 3.f) : 1.f;
}

} // namespace

AudioSystem::AudioSystem() : AudioSystem(DefaultBackend()) {}

AudioSystem::AudioSystem(AudioBackendKind kind, const std::string& deviceName) {
    // A device that failed before goes straight to the silent backend, without a second log line.
    if (kind == AudioBackendKind::OpenAL && !FailedDevices().count(deviceName)) {
        std::string why;
        backend = OpenAlAudioBackend::Open(deviceName, why);
        if (!backend) {
            FailedDevices().insert(deviceName);
            Log::Plain("audio: ", why, "; the game runs without sound");
        }
    }
    // From here on `backend` is never null, and the other methods use it unchecked.
    if (!backend) backend = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

// Affects systems created afterwards; an existing one keeps its backend.
void AudioSystem::SetDefaultBackend(AudioBackendKind kind) {
    if (auto* choice = RunStateToChange<DefaultBackendChoice>("AudioSystem::SetDefaultBackend"))
        choice->kind = kind;
}
AudioBackendKind AudioSystem::DefaultBackend() {
    return RunStateOrDefaults<DefaultBackendChoice>().kind;
}

void AudioSystem::SetListenerVolume(float volume) {
    // Clamping would let NaN through, and it would then spread into every gain that uses this
    // volume.
    if (!std::isfinite(volume)) {
        Log::Error("AudioListener.SetVolume: ", volume, " is not a volume; keeping ", listenerVolume);
        return;
    }
    listenerVolume = std::clamp(volume, 0.f, 1.f);
}

namespace {
size_t GroupIndex(AudioGroup group) {
    return group == AudioGroup::Music ? 1 : 0;
}
} // namespace

float AudioSystem::GroupVolume(AudioGroup group) const {
    return groupVolumes[GroupIndex(group)];
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    float& kept = groupVolumes[GroupIndex(group)];
    if (!std::isfinite(volume)) {
        Log::Error("AudioListener.SetGroupVolume: ", volume, " is not a volume; keeping ", kept);
        return;
    }
    kept = std::clamp(volume, 0.f, 1.f);
}

void AudioSystem::AddListener(AudioListener* listener) {
    // Enabling a listener twice must not list it twice. Order matters, since ActiveListener takes
    // the first usable entry.
    for (auto& l : listeners)
        if (l == listener) return;
    listeners.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase_if(listeners, [&](const Ref<AudioListener>& l) { return !l || l == listener; });
}

AudioListener* AudioSystem::ActiveListener() const {
    for (auto& l : listeners)
        if (l && l->IsActiveAndEnabled()) return l.Get();
    return nullptr;
}

float AudioSystem::DistanceAttenuation(float distance, float minDistance, float maxDistance) {
    // The floor of 0.01 keeps the division below from reaching zero, and `hi` may not fall under
    // `lo`, which std::clamp requires.
    float lo = std::max(minDistance, 0.01f);
    float hi = std::max(maxDistance, lo);
    if (!std::isfinite(distance)) return 0;
    // With a range of 1 to 500, distance 0.5 gives 1, distance 4 gives 0.25, and anything past 500
    // stays at 0.002.
    return lo / std::clamp(distance, lo, hi);
}

float AudioSystem::Gain(const AudioSource& s, float volumeScale) const {
    return GainFor(s, volumeScale, ActiveListener());
}

float AudioSystem::GainFor(const AudioSource& s, float volumeScale, const AudioListener* listener) const {
    // Flat sounds need a listener too, though they ignore its position.
    if (!listener || s.mute) return 0;
    float volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.f, 1.f) : 0.f;
    // Volume 0.8 with scale 1, group volume 0.5 and listener volume 0.5 gives 0.2.
    float gain = volume * volumeScale * GroupVolume(s.group);
    if (!s.ignoreListenerVolume) gain *= listenerVolume;
    float blend = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.f, 1.f) : 0.f;
    if (blend > 0) {
        float d = Math::Distance(listener->transform->Position(), s.transform->Position());
        // The blend mixes full volume with the distance fade: an attenuation of 0.25 at blend 0.5
        // multiplies the gain by 0.625.
        gain *= Math::Lerp(1.f, DistanceAttenuation(d, s.minDistance, s.maxDistance), blend);
    }
    return gain;
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& s, const AudioVoice& v) const {
    AudioListener* listener = ActiveListener();
    VoiceParams p;
    p.gain = GainFor(s, v.volumeScale, listener);
    float rate = PlaybackRate(s);
    // The backend is promised a pitch above 0, so a rate of 0 is sent as 1 and the hold is carried
    // by `paused` below.
    p.pitch = rate > 0 ? rate : 1.f;
    // Compares addresses to tell the clip's voice from a one-shot, which never loops. `v` must
    // therefore be the source's own voice, not a copy.
    p.loop = s.main && &v == &*s.main && s.loop;
    p.paused = s.paused || rate <= 0 || suspended || (listenerPaused && !s.ignoreListenerPause);
    // Stereo clips and blends under 0.5 are not panned, but GainFor still fades them with
    // distance.
    if (listener && s.spatialBlend >= 0.5f && v.clip && v.clip->Channels() == 1) {
        p.positional = true;
        Transform* ears = listener->transform;
        // Turns the offset into the listener's frame: for ears at the origin facing along world x,
        // a source at (0, 0, 5) is at (-5, 0, 0), to the left.
        p.position = glm::inverse(ears->Rotation()) * (s.transform->Position() - ears->Position());
    }
    return p;
}

void AudioSystem::Track(AudioSource* source) {
    // A source listed twice would have its clock advanced twice per frame.
    if (source->tracked) return;
    source->tracked = true;
    sources.push_back(source);
}

void AudioSystem::StopVoice(AudioVoice& voice) {
    if (voice.backendVoice) backend->StopVoice(voice.backendVoice);
    // Clearing the id makes a second call harmless.
    voice.backendVoice = 0;
    voice.started = false;
}

bool AudioSystem::Advance(AudioSource& s) {
    const TimeState& time = s.gameObject->GetEngine().time;
    bool held = s.paused || suspended || (listenerPaused && !s.ignoreListenerPause);
    // Seconds of clip, not of real time: a 0.016 second frame at pitch 2 moves 0.032.
    double step = held ? 0.0 : static_cast<double>(time.unscaledDeltaTime) * PlaybackRate(s);
    bool ended = false;

    // Assigning another clip stops the one that plays.
    if (s.main && s.main->clip != s.clip) {
        StopVoice(*s.main);
        s.main.reset();
    }
    // A voice begun this frame keeps its start time, because the frame's delta covers time before
    // it was started.
    if (s.main && s.main->startFrame != time.frameCount) {
        AudioVoice& v = *s.main;
        double length = v.clip->Length();
        v.time += step;
        if (v.time >= length - EndSlack) {
            if (s.loop && length > 0) {
                // Keeps the overshoot so loops do not drift: in a 2 second clip, 2.02 becomes
                // 0.02. No seek is requested, as the backend has been told to loop.
                v.time = std::fmod(v.time, length);
                // A time just short of the length, but within the slack, passes through fmod
                // unchanged and would otherwise count as ended again.
                if (v.time >= length - EndSlack) v.time = 0;
            } else {
                StopVoice(v);
                s.main.reset();
                ended = true;
            }
        }
    }
    for (size_t i = 0; i < s.oneShots.size();) {
        AudioVoice& v = s.oneShots[i];
        if (v.startFrame != time.frameCount) v.time += step;
        if (v.time >= v.clip->Length() - EndSlack) {
            StopVoice(v);
            // The next voice slides into index `i`, so `i` moves on only when nothing was erased.
            s.oneShots.erase(s.oneShots.begin() + static_cast<long>(i));
            ended = true;
        } else {
            ++i;
        }
    }
    // With nothing left to hold, the pause ends too; otherwise the next one-shot would start
    // paused.
    if (!s.main && s.oneShots.empty()) s.paused = false;
    // True only when a voice ran to its end. Swapping the clip does not count, so it does not by
    // itself trigger destroyWhenFinished.
    return ended;
}

void AudioSystem::Sync(AudioSource& s) {
    auto sync = [&](AudioVoice& v) {
        VoiceParams p = ParamsFor(s, v);
        if (!v.started) {
            v.backendVoice = backend->StartVoice(v.clip, v.time, p);
            // Set even when the backend answered 0, so a refused voice is not requested again
            // every frame.
            v.started = true;
            // The start offset already included any pending seek.
            v.seek = false;
            return;
        }
        if (!v.backendVoice) return; // the backend had no voice for it: silent, but timed
        if (v.seek) backend->SeekVoice(v.backendVoice, v.time);
        v.seek = false;
        backend->UpdateVoice(v.backendVoice, p);
    };
    if (s.main) sync(*s.main);
    for (AudioVoice& v : s.oneShots)
        sync(v);
}

void AudioSystem::Render() {
    // Sources may be destroyed below; walk by index over a list that only grows meanwhile.
    for (size_t i = 0; i < sources.size(); ++i) {
        AudioSource* s = sources[i].Get();
        if (!s || !s->gameObject) continue;
        bool ended = Advance(*s);
        // Comes after Advance, so a voice that has just ended is not updated or started again.
        Sync(*s);
        if (ended && s->destroyWhenFinished && !s->main && s->oneShots.empty())
            s->gameObject->GetEngine().Destroy(s->gameObject);
    }
    // Done after the loop, because erasing during it would shift the indices.
    std::erase_if(sources, [](const Ref<AudioSource>& r) {
        AudioSource* s = r.Get();
        if (!s) return true;
        if (s->main || !s->oneShots.empty()) return false;
        // Lets Track list the source again when it next plays.
        s->tracked = false;
        return true;
    });
    std::erase_if(listeners, [](const Ref<AudioListener>& l) { return !l; });
    backend->EndFrame();
}
