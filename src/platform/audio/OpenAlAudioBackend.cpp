/*
 * Plays voices through OpenAL: each is a source playing a buffer that holds one clip's samples.
 * Open makes the device and context and hands them to the backend, whose destructor releases them.
 * StartVoice finds or uploads the clip's buffer, takes a source and runs Apply on it; UpdateVoice
 * passes later parameters through the same Apply. StopVoice puts the source aside for TakeSource,
 * and EndFrame drops buffers that neither a clip nor a voice needs. OpenAL's current context is
 * shared by the process, so methods bind their own before they touch sources or buffers.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include "platform/log/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card OpenAL Soft and ALSA write a dozen lines of their own to standard error;
// the game says what matters in one. Verbose logs let them through. OpenAL reads its log level
// once, at its first call, and a level the player set in the environment stays.
void QuietTheSoundLibraries() {
    static bool done = false;
    if (done || Log::Verbose()) return;
    done = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    snd_lib_error_set_handler(&IgnoreAlsaError);
}

} // namespace

struct OpenAlAudioBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;

    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; its expiry is what EndFrame looks
        // for.
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };
    struct Voice {
        ALuint source = 0;
        // Lets EndFrame see that a buffer is still in use after its clip has gone.
        uint64_t clipSerial = 0;
    };
    std::unordered_map<uint64_t, Buffer> buffers; // by clip serial
    std::unordered_map<VoiceId, Voice> voices;
    std::vector<ALuint> spareSources;
    VoiceId next = 1;
    bool reportedNoVoices = false;

    // Several engines (and so several contexts) may live in one process, e.g. in tests.
    void Bind() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    ALuint BufferFor(const AudioClipPtr& clip) {
        auto it = buffers.find(clip->Serial());
        if (it != buffers.end()) return it->second.id;
        // OpenAL keeps an error until it is read, so an old one is cleared here or it would be
        // taken for a failure of alGenBuffers.
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        // 16-bit clips go to the device as they are; float ones through a converted copy.
        std::vector<int16_t> converted;
        if (clip->SampleFormat() != AudioClip::Format::Int16) converted = clip->ToInt16();
        const std::vector<int16_t>& pcm =
            clip->SampleFormat() == AudioClip::Format::Int16 ? clip->Int16Samples() : converted;
        ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // alBufferData copies the samples, so the converted ones may go when this returns. The
        // size is in bytes: 1000 samples are 2000.
        alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio: the sound device refused clip '", clip->Name(), "'");
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip->Serial()] = {clip, id};
        return id;
    }

    ALuint TakeSource() {
        if (!spareSources.empty()) {
            ALuint s = spareSources.back();
            spareSources.pop_back();
            return s;
        }
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) {
            if (!reportedNoVoices)
                Log::Plain("audio: the sound device has no voice left; some sounds stay silent");
            // Later failures stay quiet, or each start beyond the limit would add the same line.
            reportedNoVoices = true;
            return 0;
        }
        return s;
    }

    static void Apply(ALuint s, const VoiceParams& p) {
        // OpenAL refuses a negative gain or pitch, so both are held in range: a pitch of -1 plays
        // as 0.01.
        alSourcef(s, AL_GAIN, std::max(0.f, p.gain));
        alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 10.f));
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        // Positions count from the listener, so a voice without one sits at the listener itself.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        // OpenAL looks down -z; the game looks down +z.
        if (p.positional)
            alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        else
            alSource3f(s, AL_POSITION, 0, 0, 0);
        ALint state = 0;
        // The state is asked first, as alSourcePlay on a playing source would start it over from
        // the beginning. A voice that ran to its end is AL_STOPPED, and an update leaves it so.
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (p.paused && state == AL_PLAYING)
            alSourcePause(s);
        else if (!p.paused && (state == AL_PAUSED || state == AL_INITIAL))
            alSourcePlay(s);
    }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const std::string& deviceName,
                                                             std::string& why) {
    QuietTheSoundLibraries();
    ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device) {
        why = deviceName.empty() ? "no sound device could be opened"
                                 : "the sound device '" + deviceName + "' could not be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        // No backend exists yet to close the device, so it is done here.
        alcCloseDevice(device);
        why = "the sound device opened but refused a playback context";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = device;
    impl->context = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    impl->deviceName = name ? name : deviceName;
    // The distance model is set on the current context, so this one must be bound first.
    impl->Bind();
    alDistanceModel(AL_NONE); // distance attenuation is worked out by the audio system
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

// Sources go before buffers, because OpenAL will not delete a buffer a source still holds. The
// context is made not current before it is destroyed, and the device closes last, since it cannot
// close while it has a context.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    impl->Bind();
    for (auto& [id, v] : impl->voices) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    if (!impl->spareSources.empty())
        alDeleteSources(static_cast<ALsizei>(impl->spareSources.size()), impl->spareSources.data());
    for (auto& [serial, b] : impl->buffers)
        alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl->context);
    alcCloseDevice(impl->device);
}

const std::string& OpenAlAudioBackend::DeviceName() const {
    return impl->deviceName;
}

// Returns 0 when there is no clip, the upload is refused or no source is left. The other calls
// ignore an id they do not know, so 0 can be passed on to them.
AudioBackend::VoiceId OpenAlAudioBackend::StartVoice(const AudioClipPtr& clip, double offsetSeconds,
                                                     const VoiceParams& params) {
    if (!clip) return 0;
    impl->Bind();
    ALuint buffer = impl->BufferFor(clip);
    if (!buffer) return 0;
    ALuint s = impl->TakeSource();
    if (!s) return 0;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    // Set before Apply, since Apply may start playback, which then begins at this place.
    if (offsetSeconds > 0) alSourcef(s, AL_SEC_OFFSET, static_cast<float>(offsetSeconds));
    Impl::Apply(s, params);
    VoiceId id = impl->next++;
    if (impl->next == 0) impl->next = 1;
    impl->voices[id] = {s, clip->Serial()};
    return id;
}

void OpenAlAudioBackend::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    auto it = impl->voices.find(voice);
    if (it == impl->voices.end()) return;
    impl->Bind();
    Impl::Apply(it->second.source, params);
}

void OpenAlAudioBackend::SeekVoice(VoiceId voice, double offsetSeconds) {
    auto it = impl->voices.find(voice);
    if (it == impl->voices.end()) return;
    impl->Bind();
    alSourcef(it->second.source, AL_SEC_OFFSET, static_cast<float>(std::max(0.0, offsetSeconds)));
}

void OpenAlAudioBackend::StopVoice(VoiceId voice) {
    auto it = impl->voices.find(voice);
    if (it == impl->voices.end()) return;
    impl->Bind();
    ALuint s = it->second.source;
    alSourceStop(s);
    // An attached buffer cannot be deleted, so the source lets go of it for EndFrame's sake.
    alSourcei(s, AL_BUFFER, 0);
    impl->spareSources.push_back(s);
    impl->voices.erase(it);
}

int OpenAlAudioBackend::VoiceCount() const {
    return static_cast<int>(impl->voices.size());
}

int OpenAlAudioBackend::BufferCount() const {
    return static_cast<int>(impl->buffers.size());
}

void OpenAlAudioBackend::EndFrame() {
    // Release the buffers of clips nobody holds any more.
    bool anyExpired = false;
    for (auto& [serial, b] : impl->buffers)
        anyExpired |= b.clip.expired();
    if (!anyExpired) return;
    // A clip dropped while one of its voices is still listed keeps its buffer until StopVoice
    // removes that voice; a later EndFrame then frees it.
    std::unordered_set<uint64_t> inUse;
    for (auto& [id, v] : impl->voices)
        inUse.insert(v.clipSerial);
    impl->Bind();
    std::erase_if(impl->buffers, [&](auto& entry) {
        auto& [serial, b] = entry;
        if (!b.clip.expired() || inUse.count(serial)) return false;
        alDeleteBuffers(1, &b.id);
        return true;
    });
}
