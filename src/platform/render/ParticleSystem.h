#pragma once
// A simple particle effect drawn as additive glowing billboards (sparkles, flames, blasts), set
// up by the ParticleSettings the game hands it. Play starts (or restarts) an emission cycle,
// Stop ends emission and lets the particles die out (or clears them at once). It runs on scaled
// game time, so it freezes while the game is paused. The quality level scales how many
// particles are emitted.

#include "platform/engine/Component.h"
#include "platform/render/ParticleSettings.h"

#include <random>
#include <vector>

class Renderer;
template <typename T> class RenderRegistry;

class ParticleSystem : public Component {
    PR_COMPONENT(ParticleSystem, Component)
public:
    explicit ParticleSystem(const ParticleSettings& settings = {});
    ~ParticleSystem() override;

    ParticleSettings settings;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles at once (scaled by the quality level).
    void Emit(int count);
    // From Play until Stop, or until a non-looping cycle has ended and its particles are gone.
    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    struct Particle {
        Vector3 position; // world, or local with !worldSpace
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& Particles() const { return particles; }
    // Size and colour of a particle now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // Advances the effect by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);

private:
    friend class RenderRegistry<ParticleSystem>;
    void Spawn(int count);
    int ScaledCount(float count) const;

    std::vector<Particle> particles;
    std::minstd_rand rng;
    float cycleTime = 0;
    float emitCarry = 0; // fractional particles owed by the rate
    bool playing = false;
    bool emitting = false;
    Renderer* renderSystem = nullptr;
    int renderSlot = -1;
};
