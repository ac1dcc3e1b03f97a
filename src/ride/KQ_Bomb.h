#pragma once
// The bomb on the bomb-mode bike. Once the ride's bomb is armed it blinks its light and beeps,
// once a second with a full gauge and five times a second with an empty one.

#include "platform/engine/GameObject.h"

#include <memory>

class AudioClip;
class AudioSource;
class KQ_PlayerHandler;
class Light;

class KQ_Bomb : public Component {
    PR_COMPONENT(KQ_Bomb, Component)
public:
    Ref<KQ_PlayerHandler> handler;
    Ref<Light> bombLight;
    float signalTimer = 0;
    Ref<AudioSource> bombTimerAudioSource;

    // The settings' bomb timer clip.
    static std::shared_ptr<AudioClip> bombTimerAudioClip();

    void Start() override;
    void FixedUpdate() override;
};
