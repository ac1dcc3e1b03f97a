/*
 * Builds the blast as one object with a one-shot fire burst and the crash clip. The settings come
 * back by value, so turning on playOnAwake here changes no other effect.
 */
#include "content/prefabs/Explosion.h"

#include "content/audio/GameClips.h"
#include "content/prefabs/RideParticles.h"
#include "platform/audio/AudioSourceFactory.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace Prefabs {

Prefab Explosion() {
    static const Prefab prefab("Explosion", [] {
        GameObject* blast = GameObject::Create("Explosion");
        ParticleSettings fire = RideParticles::Explosion();
        fire.playOnAwake = true;
        blast->AddComponent<ParticleSystem>(fire);
        AudioSourceOptions bang;
        bang.name = "Explosion Sound";
        bang.clip = GameClips::Get("crash");
        bang.playNow = true;
        // The fire's 0.5 s duration plus 1.1 s of particle life makes 1.6 s, well inside this
        // delay.
        blast->GetEngine().Destroy(blast, 3); // the fire is out by then
        AudioSourceFactory::Create(blast, bang);
        return blast;
    });
    return prefab;
}

} // namespace Prefabs
