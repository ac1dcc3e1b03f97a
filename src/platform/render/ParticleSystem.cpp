/*
 * Emits particles and moves them on the CPU, and is listed with the engine's Renderer while
 * enabled. Play starts a cycle; Update passes the frame time to Simulate, which emits first, then
 * ages and moves what is alive. Spawn creates the particles for bursts, Emit and the steady rate,
 * and enforces the cap. Requested counts are scaled by the current quality level. SizeOf and
 * ColorOf derive a particle's look from its age.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PR_DESCRIBE(ParticleSystem) {
    type.Operation("Play", &ParticleSystem::Play);
    type.Operation("Clear", &ParticleSystem::Clear);
}

ParticleSystem::ParticleSystem(const ParticleSettings& s) : settings(s) {}

ParticleSystem::~ParticleSystem() {
    if (renderSystem) renderSystem->particles.Remove(this);
}

void ParticleSystem::Awake() {
    // Its own generator: effects never disturb the game's seeded random numbers.
    rng.seed(static_cast<unsigned>(GetInstanceId() * 2654435761u + 1));
    particles.reserve(static_cast<size_t>(std::max(settings.maxParticles, 0)));
    if (settings.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    renderSystem = &Renderer::Of(gameObject->GetEngine());
    renderSystem->particles.Add(this);
}

void ParticleSystem::OnDisable() {
    if (renderSystem) renderSystem->particles.Remove(this);
}

// Restarts the cycle and drops any fractional particle carried over, but leaves living particles
// in place.
void ParticleSystem::Play() {
    playing = true;
    emitting = true;
    cycleTime = 0;
    emitCarry = 0;
    if (settings.burst > 0) Spawn(ScaledCount(static_cast<float>(settings.burst)));
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    emitting = false;
    if (clear) particles.clear();
}

// Emission goes on if it was running; Stop(true) ends both.
void ParticleSystem::Clear() {
    particles.clear();
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(ScaledCount(static_cast<float>(count)));
}

int ParticleSystem::ScaledCount(float count) const {
    if (count <= 0) return 0;
    // Rounds up and yields at least 1, so low quality thins an effect without losing it: 10 at a
    // fraction of 0.25 gives 3.
    return std::max(1, static_cast<int>(std::ceil(count * QualitySettings::Current().particleFraction)));
}

void ParticleSystem::Spawn(int count) {
    // At least one particle is allowed even when maxParticles is 0. Requests beyond the cap are
    // dropped, not queued.
    int cap = std::max(1, ScaledCount(static_cast<float>(settings.maxParticles)));
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    Vector3 dir =
        glm::length(settings.direction) > 1e-6f ? glm::normalize(settings.direction) : Vector3(0, 1, 0);
    // Two directions across the cone's axis.
    Vector3 side = std::abs(dir.y) < 0.9f ? glm::normalize(glm::cross(dir, Vector3(0, 1, 0)))
                                          : glm::normalize(glm::cross(dir, Vector3(1, 0, 0)));
    Vector3 up = glm::cross(side, dir);
    // Drawing the cosine evenly between this value and 1 spreads directions evenly by area;
    // drawing the angle evenly would crowd them around the axis. A spread of 0 gives cosine 1, so
    // all particles follow the axis.
    float cosSpread = std::cos(std::clamp(settings.spreadDegrees, 0.f, 180.f) * Math::Deg2Rad);
    Quaternion rotation = transform ? transform->Rotation() : Math::Identity();
    Vector3 origin = transform ? transform->Position() : Vector3(0.f);
    for (int i = 0; i < count && static_cast<int>(particles.size()) < cap; ++i) {
        // A direction spread evenly over the cone's cap.
        float cosT = 1.f - unit(rng) * (1.f - cosSpread);
        float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
        float phi = unit(rng) * 2.f * std::numbers::pi_v<float>;
        Vector3 d = dir * cosT + (side * std::cos(phi) + up * std::sin(phi)) * sinT;
        // With speed 2 and jitter 0.3 the result lies between 1.4 and 2.6.
        float speed = settings.speed * (1.f + settings.speedJitter * (unit(rng) * 2.f - 1.f));
        Vector3 offset(0.f);
        if (settings.emitRadius > 0)
            offset = Vector3(unit(rng) * 2 - 1, unit(rng) * 2 - 1, unit(rng) * 2 - 1) * settings.emitRadius;
        Particle p;
        // Varies the lifetime by a quarter either way. The lower limit keeps the age / lifetime
        // divisions away from zero.
        p.lifetime = std::max(settings.lifetime * (0.75f + 0.5f * unit(rng)), 1e-3f);
        // World particles take the object's pose once, at birth; local ones store coordinates
        // relative to it.
        if (settings.worldSpace) {
            p.position = origin + rotation * offset;
            p.velocity = rotation * d * speed;
        } else {
            p.position = offset;
            p.velocity = d * speed;
        }
        particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    // Emission, cycle by cycle (a long frame may cross the end of one).
    float fraction = QualitySettings::Current().particleFraction;
    // The minimum length makes each pass of the loop advance, even with a duration of 0.
    float duration = std::max(settings.duration, 0.01f);
    float remaining = dt;
    while (emitting && remaining > 0) {
        // Stops at the cycle's end. With duration 1, cycleTime 0.9 and dt 0.3, the steps are 0.1
        // and then 0.2 in the next cycle.
        float step = std::min(remaining, duration - cycleTime);
        // Fractions build up across frames: at rate 20, full quality and 60 frames per second,
        // each frame adds a third of a particle.
        emitCarry += settings.rate * step * fraction;
        cycleTime += step;
        remaining -= step;
        if (cycleTime >= duration) {
            if (!settings.looping) {
                emitting = false;
                break;
            }
            cycleTime = 0;
            if (settings.burst > 0) Spawn(ScaledCount(static_cast<float>(settings.burst)));
        }
    }
    int whole = static_cast<int>(emitCarry);
    if (whole > 0) {
        emitCarry -= static_cast<float>(whole);
        // The quality fraction is already in emitCarry, so ScaledCount would apply it twice.
        Spawn(whole);
    }
    // Motion and ageing; dead particles swap with the last.
    Vector3 gravity = settings.gravity;
    // Local particles turn with the object, so world gravity is turned into its space to keep
    // pulling the same way.
    if (!settings.worldSpace && transform) gravity = glm::inverse(transform->Rotation()) * gravity;
    // Clamped at 0 so that strong drag or a long frame stops a particle instead of reversing it.
    float keep = std::max(0.f, 1.f - settings.drag * dt);
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles.back();
            particles.pop_back();
            // The index stays put, because the particle moved into this place has not been
            // processed yet.
            continue;
        }
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // A one-shot effect counts as playing until its last particle is gone, not just until emission
    // ends.
    if (!emitting && playing && !settings.looping && particles.empty()) playing = false;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // Simulate removes particles once age reaches lifetime, so for survivors the ratio stays below
    // 1.
    return Math::Lerp(settings.startSize, settings.endSize, p.age / p.lifetime);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return Color::Lerp(settings.startColor, settings.endColor, p.age / p.lifetime);
}
