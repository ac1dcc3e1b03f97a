/*
 * Fills a pool with hidden car copies in timed waves and, while the ride runs, keeps moving those
 * cars to stay around the reference object. Each frame the pool is scanned by z alone, and a car
 * outside the window is handed to ReAlignTraffic. Re-placing takes two scans: the first switches a
 * hidden car on, a later one picks lane, distance and facing, and hides the car again if it would
 * overlap another. The pool list is shared by the building routine, the scan and the overlap test.
 */
#include "ride/KQ_TrafficPooling.h"

#include "core/Singleton.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_TrafficCar.h"

#include <string>

PR_DESCRIBE(KQ_TrafficPooling) {
    type.Operation("CreateTraffic", &KQ_TrafficPooling::CreateTraffic);
}

namespace {

// A car further than this behind the camera, or ahead of it, goes back into the traffic ahead.
constexpr float kRecycleBehind = 15;
// The window from 15 behind to 325 ahead encloses the placing range of 100 to 299, so a freshly
// placed car is not picked up again by the next scan.
constexpr float kRecycleAhead = 325;
// It is placed this far ahead of the camera (whole units, both ends included).
constexpr int kPlaceNearest = 100, kPlaceFarthest = 299;
// The waves: templates 0-4 at once, 5-8 after 30 s, 0-4 again 40 s later.
constexpr size_t kFirstWave = 5;
constexpr float kSecondWaveAfter = 30, kThirdWaveAfter = 40;

} // namespace

KQ_TrafficPooling* KQ_TrafficPooling::Instance() {
    return RegisteredOrFound<KQ_TrafficPooling>();
}

bool KQ_TrafficPooling::animateNow() const {
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    return ride && ride->gameStarted;
}

void KQ_TrafficPooling::Awake() {
    Ref<KQ_TrafficPooling>& registered = gameObject->GetEngine().Context().Registered<KQ_TrafficPooling>();
    // The first pool to wake keeps the registration; a later one does not displace it.
    if (!registered) registered = this;
}

void KQ_TrafficPooling::OnDestroy() {
    Ref<KQ_TrafficPooling>& registered = gameObject->GetEngine().Context().Registered<KQ_TrafficPooling>();
    // Only the registered pool clears the entry, so destroying a second pool leaves the first one
    // registered.
    if (registered.Get() == this) registered.Reset();
}

void KQ_TrafficPooling::Start() {
    if (!reference) {
        Camera* main = Camera::Main();
        reference = main ? main->gameObject : GameObject::FindWithTag("MainCamera");
    }
    if (!reference)
        Log::Error("the traffic pool on '", gameObject->GetName(),
                   "' finds no main camera to follow: its cars stay hidden");
    CheckTemplates();
    // The routine does not look at animateNow, so the waves are built whether or not the ride has
    // started; only the moving of cars waits for it.
    StartRoutine(CreateTrafficCars());
}

void KQ_TrafficPooling::Update() {
    if (animateNow()) AnimateTraffic();
}

// ---- building -----------------------------------------------------------------------------------

void KQ_TrafficPooling::CheckTemplates() {
    if (trafficCars.size() >= WaveTemplates) return;
    // With 8 templates this reads "template 8 is", with 6 it reads "templates 6 to 8 are".
    std::string missing = trafficCars.size() + 1 == WaveTemplates
                              ? "template " + std::to_string(trafficCars.size()) + " is"
                              : "templates " + std::to_string(trafficCars.size()) + " to " +
                                    std::to_string(WaveTemplates - 1) + " are";
    Log::Error("the traffic pool on '", gameObject->GetName(), "' has ", trafficCars.size(),
               " car templates of the ", WaveTemplates, " its waves use: ", missing,
               " missing, the traffic goes on without them");
}

void KQ_TrafficPooling::AddCopy(size_t index) {
    if (index >= trafficCars.size()) return; // reported by CheckTemplates
    // Grown here because the template list is public and may have become longer; flags already set
    // are kept.
    if (unusable.size() < trafficCars.size()) unusable.resize(trafficCars.size(), false);
    if (unusable[index]) return;
    const Prefab& model = trafficCars[index].trafficCar;
    if (!model) {
        Log::Error("traffic template ", index, " of the pool on '", gameObject->GetName(),
                   "' is empty; the traffic goes on without it");
        unusable[index] = true;
        return;
    }
    Engine& engine = gameObject->GetEngine();
    GameObject* copy = engine.Instantiate(model);
    if (!copy) { // the engine said why
        unusable[index] = true;
        return;
    }
    KQ_TrafficCar* car = copy->GetComponent<KQ_TrafficCar>();
    if (!car) {
        Log::Error("traffic template ", index, " ('", model.Name(),
                   "') has no KQ_TrafficCar; the traffic goes on without it");
        // The copy already exists at this point and would stay in the scene outside the pool if it
        // were not destroyed.
        engine.Destroy(copy);
        unusable[index] = true;
        return;
    }
    _trafficCars.push_back(car);
    copy->SetActive(false);
}

// With all nine templates usable this makes 5 + 4 + 5 = 14 cars, templates 0 to 4 appearing twice.
// The second wait starts after the second wave, hence 70 s in total.
Routine KQ_TrafficPooling::CreateTrafficCars() {
    for (size_t i = 0; i < kFirstWave; ++i)
        AddCopy(i);
    co_await WaitForSeconds(kSecondWaveAfter);
    for (size_t i = kFirstWave; i < WaveTemplates; ++i)
        AddCopy(i);
    co_await WaitForSeconds(kThirdWaveAfter);
    for (size_t i = 0; i < kFirstWave; ++i)
        AddCopy(i);
}

// Adds to whatever the pool already holds, without clearing it. A template with a frequence of
// zero or less gets no copy.
void KQ_TrafficPooling::CreateTraffic() {
    for (size_t i = 0; i < trafficCars.size(); ++i)
        for (int32_t n = 0; n < trafficCars[i].frequence; ++n)
            AddCopy(i);
}

// ---- recycling ----------------------------------------------------------------------------------

void KQ_TrafficPooling::AnimateTraffic() {
    GameObject* camera = reference.Get();
    if (!camera) return; // reported at start
    float r = camera->transform.Position().z;
    for (size_t i = 0; i < _trafficCars.size(); ++i) {
        KQ_TrafficCar* car = _trafficCars[i].Get();
        if (!car) continue;
        float c = car->transform->Position().z;
        // With the camera at z 1000, cars below 985 or above 1325 are re-placed; one exactly on
        // either limit stays.
        if (r > c + kRecycleBehind || r < c - kRecycleAhead) ReAlignTraffic(car);
    }
}

// On failure x is left untouched, so callers must test the result before using it.
bool KQ_TrafficPooling::LaneX(int index, float& x) const {
    PR_REQUIRE_OR(index >= 0 && index < LaneCount(), return false, "the traffic pool on '",
                  gameObject->GetName(), "' has no lane ", index, " (it has ", LaneCount(), ")");
    GameObject* marker = lines[static_cast<size_t>(index)].Get();
    PR_REQUIRE_OR(marker, return false, "lane marker ", index, " of the traffic pool on '",
                  gameObject->GetName(), "' is missing; no car is placed in that lane");
    x = marker->transform.Position().x;
    return true;
}

void KQ_TrafficPooling::ReAlignTraffic(KQ_TrafficCar* car) {
    if (!car) return;
    // Without lanes there is nowhere to put a car: the traffic stays hidden.
    PR_REQUIRE(!lines.empty(), "the traffic pool on '", gameObject->GetName(),
               "' has no lane markers: the ride has no traffic");
    GameObject* object = car->gameObject;
    if (!object->ActiveSelf()) {
        object->SetActive(true); // placed at a later pass
        return;
    }
    GameObject* camera = reference.Get();
    if (!camera) return; // reported at start
    int lane = Random::Range(0, LaneCount());
    float x = 0;
    // A car whose lane cannot be used stays where it is, still outside the window, so the next
    // scan draws a lane again.
    if (!LaneX(lane, x)) return;
    car->currentLine = lane;
    float ahead = static_cast<float>(Random::Range(kPlaceNearest, kPlaceFarthest + 1));
    Vector3 at(x, car->transform->Position().y, camera->transform.Position().z + ahead);
    // With two-way traffic the left half of the road drives toward the rider.
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    // A lane marker exactly at x 0 counts as the oncoming half.
    bool oncoming = ride && ride->mode == KQ_GamePlayHandler::Mode::TwoWay && x <= 0;
    Quaternion facing = oncoming ? Math::AngleAxis(180, Vector3(0, 1, 0)) : Math::Identity();
    car->transform->SetPositionAndRotation(at, facing);
    object->SendMessage("OnReAligned");
    // Tested after the move, because the new place is what matters. A hidden car keeps that place:
    // put at z 1200 and hidden, it is tried again only once the camera is beyond 1215.
    if (CheckIfClipping(car->triggerCollider.Get())) object->SetActive(false);
}

// A car without a look-ahead volume is never reported as clipping, and hidden cars do not block a
// place.
bool KQ_TrafficPooling::CheckIfClipping(const BoxCollider* volume) const {
    if (!volume) return false;
    Bounds mine = volume->GetBounds();
    Vector3 at = volume->transform->Position();
    for (const Ref<KQ_TrafficCar>& ref : _trafficCars) {
        KQ_TrafficCar* other = ref.Get();
        if (!other || !other->gameObject->ActiveSelf()) continue;
        if (volume->transform->IsChildOf(other->transform)) continue; // the volume's own car
        BoxCollider* theirs = other->triggerCollider.Get();
        if (!theirs) continue;
        Bounds b = theirs->GetBounds();
        // Takes the point of the other box nearest to this volume's position and asks whether it
        // lies in this box. Along z, with this box at 100 to 115, its position at 102 and the
        // other box at 110 to 125, the point is 110, so they clip. This equals a full box overlap
        // as long as the position lies inside its own box.
        if (mine.Contains(glm::clamp(at, b.Min(), b.Max()))) return true;
    }
    return false;
}
