/*
 * Extends the track one chunk at a time. Start's routine detaches the traffic group and finds the
 * managers. When the player passes, OnTriggerEnter advances the index shared through RoadManager,
 * restores the clock and places the next template. The clock comes before the template checks, so
 * a missing chunk does not cost the player the time.
 */
#include "checkpoint/NextTrigger.h"

#include "checkpoint/GameManager.h"
#include "checkpoint/RoadManager.h"
#include "platform/bike/TrafficVehicle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

PR_DESCRIBE(NextTrigger) {
    type.Property("startDelay", &NextTrigger::startDelay);
    type.Property("chechpointTime", &NextTrigger::chechpointTime);
}

void NextTrigger::Start() {
    StartRoutine(Run());
}

Routine NextTrigger::Run() {
    if (GameObject* group = vehicles.Get()) group->transform.SetParent(nullptr, true);
    Engine& engine = Engine::Current();
    roadManager = engine.FindObjectOfType<RoadManager>();
    gameManager = engine.FindObjectOfType<GameManager>();
    co_await WaitForSeconds(startDelay);
    for (TrafficVehicle* car : gameObject->GetComponentsInChildren<TrafficVehicle>())
        car->active = true;
}

void NextTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject->CompareTag("Player")) return;
    RoadManager* roads = roadManager.Get();
    if (!roads) {
        Log::Error("checkpoint: no road manager in the scene; no chunk follows");
        return;
    }
    int count = static_cast<int>(roadPrefabs.size());
    // The index is advanced before use, so it names the chunk being placed now. With three names
    // it goes 0, 1, 2 and back to 0, and the first pass from 0 places entry 1. The second test
    // also catches an index left too high by a trigger with a longer list.
    if (roads->roadIndex < count) ++roads->roadIndex;
    if (roads->roadIndex >= count) roads->roadIndex = 0;
    if (GameManager* manager = gameManager.Get()) manager->CheckpointTime(chechpointTime);
    if (count == 0) {
        Log::Error("checkpoint: the chunk '", gameObject->GetName(), "' names no chunk to follow it");
        return;
    }
    const std::string& name = roadPrefabs[static_cast<size_t>(roads->roadIndex)];
    // A missing template is reported once (by the resource store); later passes skip it quietly.
    if (roads->missingChunks.contains(name)) return;
    std::shared_ptr<Prefab> chunk = Resources::Load<Prefab>(name);
    // A null pointer and an empty prefab both count as missing.
    if (!chunk || !*chunk) {
        roads->missingChunks.insert(name);
        Log::Error("checkpoint: no chunk template named '", name, "'; that chunk is skipped");
        return;
    }
    GameObject* r = root.Get();
    MeshRenderer* mesh = r ? r->GetComponent<MeshRenderer>() : nullptr;
    if (!mesh) {
        Log::Error("checkpoint: the chunk '", gameObject->GetName(),
                   "' has no root mesh to measure; no chunk follows");
        return;
    }
    // The spacing is this mesh's own length: a root at z 200 with a mesh 100 long puts the next
    // root at 300. The chunks meet without a gap only if both have their origin at the same place
    // along the mesh.
    float length = mesh->GetBounds().Size().z;
    Vector3 at = r->transform.Position() + Vector3(0, 0, length);
    lastSpawned = Engine::Current().Instantiate(*chunk, at, r->transform.Rotation());
}
