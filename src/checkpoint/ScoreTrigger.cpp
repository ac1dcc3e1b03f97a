/*
 * Pays the player for passing fast enough. The payout goes to the GameManager found in Start, and
 * the popup is asked of the CollisionController on the bike.
 */
#include "checkpoint/ScoreTrigger.h"

#include "checkpoint/CollisionController.h"
#include "checkpoint/GameManager.h"
#include "platform/bike/BikeDrive.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

PR_DESCRIBE(ScoreTrigger) {
    type.Property("entered", &ScoreTrigger::Entered);
    type.Property("payout", &ScoreTrigger::LastPayout);
    type.Property("awardedScore", &ScoreTrigger::awardedScore);
    type.Property("scoreSpeed", &ScoreTrigger::scoreSpeed);
}

void ScoreTrigger::Start() {
    manager = Engine::Current().FindObjectOfType<GameManager>();
}

void ScoreTrigger::OnTriggerEnter(Collider& other) {
    if (entered || !other.gameObject->CompareTag("Player")) return;
    BikeDrive* bike = other.gameObject->GetComponent<BikeDrive>();
    if (!bike) return;
    float speed = bike->CurrentSpeed();
    // A pass that is too slow leaves entered false, so a faster one can still be paid.
    if (speed < scoreSpeed) return;
    // The speed is cut to a whole number before it is multiplied: 43.9 gives 100 + 86 = 186, or
    // 272 on a wheelie.
    int payout = awardedScore + static_cast<int>(speed) * (bike->IsWheelie() ? 4 : 2);
    scoreTemp = payout;
    if (GameManager* m = manager.Get()) m->AddScore(payout);
    entered = true;
    if (auto* popup = other.gameObject->GetComponent<CollisionController>())
        popup->SpawnScorePrefab(scoreTemp);
}
