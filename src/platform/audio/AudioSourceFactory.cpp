/*
 * Creates a child object at the owner's place, adds a source, copies the options and, if asked,
 * starts it. The options are copied before Play is called, because Play reads the clip from the
 * source.
 */
#include "platform/audio/AudioSourceFactory.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Log.h"

AudioSource* AudioSourceFactory::Create(GameObject* owner, const AudioSourceOptions& o) {
    if (!owner) {
        Log::Error("audio source '", o.name, "' has no object to go on");
        return nullptr;
    }
    GameObject* holder = GameObject::Create(o.name, &owner->transform);
    holder->transform.SetLocalPosition(Vector3(0.f));
    holder->transform.SetLocalRotation(Math::Identity());

    // A fresh source has no clip yet, so becoming enabled just now started nothing.
    auto* source = holder->AddComponent<AudioSource>();
    source->clip = o.clip;
    source->volume = o.volume;
    source->pitch = o.pitch;
    source->minDistance = o.minDistance;
    source->maxDistance = o.maxDistance;
    bool flat = o.minDistance == 0 && o.maxDistance == 0;
    // A range of 0 to 0 gives blend 0 and 1 to 50 gives 1, but an explicit blend wins over both.
    source->spatialBlend = o.spatialBlend.value_or(flat ? 0.f : 1.f);
    source->loop = o.loop;
    source->ignoreListenerPause = o.ignoreListenerPause;
    source->ignoreListenerVolume = o.ignoreListenerVolume;
    source->group = o.group;
    source->destroyWhenFinished = o.destroyWhenFinished;
    // The field defaults to true, so without this a source not meant to play would start when next
    // enabled.
    source->playOnAwake = o.playNow;

    if (o.playNow) {
        if (!o.clip) {
            Log::Error("audio source '", o.name, "' on '", owner->GetName(),
                       "' was asked to play but has no clip");
            // Without a clip no voice would ever end, so the system's own clean-up after playing
            // would not remove this object.
            if (o.destroyWhenFinished) owner->GetEngine().Destroy(holder);
        } else if (source->IsActiveAndEnabled()) {
            source->Play();
        }
        // Otherwise (an inactive owner, or a scene still being built) play-on-awake starts it.
    }
    return source;
}
