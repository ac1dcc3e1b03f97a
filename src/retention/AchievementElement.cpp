/*
 * Keeps one achievement row in line with its saved unlocked and claimed marks, and pays its
 * reward. The row holds no copy of the marks: each query reads the preference store, so Refresh
 * can run after any change. Enabling the row refreshes it; a click runs the claim, which pays
 * inside a store transaction, tells the data container and refreshes again.
 */
#include "retention/AchievementElement.h"

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/sdk/AchievementsSdk.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "retention/AchievementsManager.h"

PR_DESCRIBE(AchievementElement) {
    type.Operation("Fade", &AchievementElement::Fade);
    type.Operation("OnAchivementClaimed", &AchievementElement::OnAchivementClaimed);
    type.Operation("Refresh", &AchievementElement::Refresh);
    type.Property("achievementID", &AchievementElement::achievementID);
    type.Property("isUnlocked", &AchievementElement::IsUnlocked);
    type.Property("isClaimed", &AchievementElement::IsClaimed);
}

bool AchievementElement::IsUnlocked() const {
    // Only a stored 1 counts as unlocked; a missing key reads as 0, so an achievement starts out
    // locked.
    return PreferenceStore::Current().GetInt(PrefKeys::IsUnlocked(achievementID), 0) == 1;
}

void AchievementElement::SetUnlocked(bool unlocked) {
    PreferenceStore::Current().SetInt(PrefKeys::IsUnlocked(achievementID), unlocked ? 1 : 0);
}

bool AchievementElement::IsClaimed() const {
    return PreferenceStore::Current().GetInt(PrefKeys::IsAchievementClaimed(achievementID), 0) == 1;
}

void AchievementElement::SetClaimed(bool claimed) {
    PreferenceStore::Current().SetInt(PrefKeys::IsAchievementClaimed(achievementID), claimed ? 1 : 0);
}

void AchievementElement::Start() {
    if (playAnimationInStart) Fade();
    // The button is wired once, here; a claimButton assigned later gets no click handler from this
    // row.
    if (Button* b = claimButton.Get()) clicked = b->onClick.Connect([this] { OnAchivementClaimed(); });
}

void AchievementElement::OnEnable() {
    Refresh();
}

void AchievementElement::Fade() {
    // An empty trigger name turns the fade off before an animator is looked for, so nothing is
    // logged.
    if (animatorTriggerFadeAnimationName.empty()) return;
    animator = gameObject->GetComponent<Animator>();
    Animator* a = animator.Get();
    if (!a) {
        Log::Error("achievement row '", gameObject->GetName(), "' has no animator to fade with");
        return;
    }
    a->SetTrigger(animatorTriggerFadeAnimationName);
}

void AchievementElement::OnAchivementClaimed() {
    // A locked achievement has nothing to claim, even when its button was shown by other means.
    if (!IsUnlocked()) {
        Log::Error("achievement ", achievementID, " is still locked: the claim is ignored");
        Refresh();
        return;
    }
    const AchievementInfo* info = AchievementsManager::Package().Find(achievementID);
    // An achievement that has left the list is worth 0: the claim is still marked, but no coins
    // are added.
    const int32_t reward = info ? info->reward : 0;
    const std::string claimedKey = PrefKeys::IsAchievementClaimed(achievementID);
    // The reward and the mark go together: a second click, or a second copy of the game
    // claiming at the same moment, finds the mark and pays nothing.
    const bool paid = PreferenceStore::Current().Transaction([&](StoreTransaction& t) {
        // The mark is read through the transaction rather than with IsClaimed, so the test and the
        // two writes belong to one unit.
        if (t.GetInt(claimedKey, 0) == 1) {
            t.Cancel();
            return;
        }
        if (reward > 0) t.AddInt(PrefKeys::Currency, reward);
        t.SetInt(claimedKey, 1);
    });
    // The announcements wait for the transaction to return true. A claim worth 0 is still
    // announced, but without a coin change.
    if (paid) {
        Data_Container::OnAchievementCallBack(achievementID);
        if (reward > 0) Data_Container::CoinsChanged();
    }
    if (Button* b = claimButton.Get()) b->gameObject->SetActive(false);
    // Refresh has the last word on the button: if the mark was not saved, the button hidden above
    // comes back.
    Refresh();
}

void AchievementElement::Refresh() {
    const AchievementsSdk& package = AchievementsManager::Package();
    const AchievementInfo* info = package.Find(achievementID);
    const bool unlocked = IsUnlocked();
    const bool claimed = IsClaimed();
    // Set before the early return below, so the button follows the saved marks even when the
    // achievement is no longer in the list.
    if (Button* b = claimButton.Get()) b->gameObject->SetActive(unlocked && !claimed);
    if (!info) return; // a row of an achievement the list no longer has shows what it has
    if (Text* t = header.Get()) t->SetText(info->header);
    if (Text* t = state.Get()) t->SetText(claimed ? "CLAIMED" : unlocked ? "UNLOCKED" : "LOCKED");
    if (Text* t = rewardText.Get()) t->SetText(std::to_string(info->reward));
    // Once unlocked, the row shows the full target whatever the package has counted: a target of
    // 10 reads "10 / 10".
    const int32_t progress = unlocked ? info->target : package.Progress(achievementID);
    // The cast makes this a float division: 3 of 10 fills 0.3 of the bar, where whole numbers
    // would give 0.
    if (Slider* s = progressBar.Get()) s->SetValueWithoutNotify(static_cast<float>(progress) / info->target);
    if (Text* t = progressText.Get())
        t->SetText(std::to_string(progress) + " / " + std::to_string(info->target));
}
