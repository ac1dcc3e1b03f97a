/*
 * Listens to three ride events while enabled and turns each into progress on the matching
 * achievements, through a handle on the same object. Disabling drops the connections, so nothing
 * is counted until the next enable.
 */
#include "retention/AchievementProgressBinder.h"

#include "platform/sdk/AchievementsSdk.h"
#include "retention/AchievementsManager.h"
#include "retention/ProgressAchievementHandle.h"
#include "ride/KQ_PlayerHandler.h"

PR_DESCRIBE(AchievementProgressBinder) {}

void AchievementProgressBinder::OnEnable() {
    if (!handle) {
        ProgressAchievementHandle* h = gameObject->GetComponent<ProgressAchievementHandle>();
        // A handle already on the object is used before a new one is added, so enabling again does
        // not pile up handles.
        handle = h ? h : gameObject->AddComponent<ProgressAchievementHandle>();
    }
    died = KQ_PlayerHandler::OnPlayerDied.Connect([this](KQ_PlayerHandler*) { Count(Rides, 1); });
    nearMiss =
        KQ_PlayerHandler::OnNearMiss.Connect([this](KQ_PlayerHandler*, int, int) { Count(NearMisses, 1); });
    coin = KQ_PlayerHandler::OnCoinCollected.Connect(
        [this](KQ_PlayerHandler*, int coins) { Count(Coins, coins); });
}

void AchievementProgressBinder::OnDisable() {
    died.Disconnect();
    nearMiss.Disconnect();
    coin.Disconnect();
}

void AchievementProgressBinder::Count(std::string_view kind, int amount) {
    ProgressAchievementHandle* h = handle.Get();
    if (!h || amount < 1) return;
    // One event can feed several achievements: a pickup of 5 coins adds 5 to each coin achievement
    // still locked.
    for (const AchievementInfo& a : AchievementsManager::Package().List())
        if (a.counts == kind && !AchievementsManager::Package().IsUnlocked(a.id))
            h->AddProgress(a.id, amount);
}
