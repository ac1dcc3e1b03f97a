/*
 * Each physics step goes from the ride handler to its player and that player's lives, turning the
 * snow on at exactly two; any missing link skips the step.
 */
#include "checkpoint/IslandEnvScript.h"

#include "platform/engine/Engine.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"

PR_DESCRIBE(IslandEnvScript) {}

void IslandEnvScript::FixedUpdate() {
    if (!ride) ride = Engine::Current().FindObjectOfType<KQ_GamePlayHandler>();
    KQ_GamePlayHandler* r = ride.Get();
    GameObject* player = r ? r->player.Get() : nullptr;
    auto* handler = player ? player->GetComponent<KQ_PlayerHandler>() : nullptr;
    if (handler && handler->lives == 2 && snow) snow->SetActive(true);
}
