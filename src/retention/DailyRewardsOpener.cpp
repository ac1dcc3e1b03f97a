/*
 * Opens the rewards calendar and routes the package's grants to the data container. Connect runs
 * before the view opens, so the payouts are in place when the player can first claim.
 */
#include "retention/DailyRewardsOpener.h"

#include "core/Data_Container.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/DailyRewardCalendarView.h"
#include "platform/sdk/DailyRewardsSdk.h"
#include "platform/store/StoreTransaction.h"

PR_DESCRIBE(DailyRewardsOpener) {
    type.Operation("OpenCalendar", &DailyRewardsOpener::OpenCalendar);
}

void DailyRewardsOpener::Connect(DailyRewardsSdk& rewards) {
    // The payout receives the package's transaction and must write through it; the coin change is
    // announced by a separate callback.
    rewards.SetDailyGrant([](StoreTransaction& t, int32_t day,
                             int32_t reward) { Data_Container::DailyRewardCallBack(day, reward, t); },
                          [] { Data_Container::CoinsChanged(); });
    rewards.SetTimedGrant([](int32_t index) { Data_Container::TimeRewardCallBack(index); });
}

void DailyRewardsOpener::OpenCalendar() {
    SoundManager::PlayClick();
    // The click has already sounded by now, so it is heard even when the calendar is open.
    if (gameObject->GetEngine().FindObjectOfType<DailyRewardCalendarView>()) return;
    DailyRewardsSdk& rewards = DailyRewardsSdk::Shared();
    Connect(rewards);
    DailyRewardCalendarView::Open(rewards);
}
