/*
 * Runs the slots of the watch-for-coins store, where one index links a slot's saved counter,
 * required videos, reward and labels. Start fills the labels from the saved counters and the
 * scene's lists. A click only requests a video; the counter moves in WatchVideoSuccess, which is
 * called separately once a video counts.
 */
#include "ads/WatchVideoStore.h"

#include "ads/AdCaller.h"
#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "platform/log/Check.h"
#include "platform/net/Network.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

#include <string>

PR_DESCRIBE(WatchVideoStore) {
    type.Operation("WatchVideoBtnClicked", &WatchVideoStore::WatchVideoBtnClicked);
    type.Operation("ShowRewardedAd", &WatchVideoStore::ShowRewardedAd);
    type.Operation("WatchVideoSuccess", &WatchVideoStore::WatchVideoSuccess);
    type.Operation("OpenWatchVideoStore", &WatchVideoStore::OpenWatchVideoStore);
    type.Operation("BackButtonClick", &WatchVideoStore::BackButtonClick);
}

namespace {
// Lists of different lengths and unset labels are allowed: a slot without a label is passed over.
void SetText(const std::vector<Ref<Text>>& texts, size_t i, const std::string& value) {
    if (i < texts.size())
        if (Text* t = texts[i].Get()) t->SetText(value);
}
} // namespace

int32_t WatchVideoStore::GetWatchedVideo(int32_t i) {
    // A slot with nothing saved yet reads as 0 videos watched.
    return PreferenceStore::Current().GetInt(PrefKeys::GetWatchVideo(i), 0);
}

void WatchVideoStore::SetWatchedVideo(int32_t videoNo, int32_t value) {
    PreferenceStore::Current().SetInt(PrefKeys::GetWatchVideo(videoNo), value);
}

void WatchVideoStore::Start() {
    for (size_t i = 0; i < watchedVideosCountText.size(); ++i)
        SetText(watchedVideosCountText, i, std::to_string(GetWatchedVideo(static_cast<int32_t>(i))));
    // Bounded by both lists because numberOfvideo is indexed directly here, before SetText can
    // check anything.
    for (size_t i = 0; i < TotalWatchVideoText.size() && i < numberOfvideo.size(); ++i)
        SetText(TotalWatchVideoText, i, std::to_string(numberOfvideo[i]));
    for (size_t i = 0; i < watchVideoReward.size(); ++i)
        SetText(rewardTextWatchVideo, i, std::to_string(watchVideoReward[i]) + " Coins");
    if (Data_Container* data = Data_Container::Instance())
        if (!data->watchVideoStore.Get()) data->watchVideoStore = this;
}

void WatchVideoStore::WatchVideoBtnClicked(int32_t value) {
    if (Network::IsReachable())
        ShowRewardedAd(value);
    else if (GameObject* error = erroPanel.Get())
        error->SetActive(true);
}

void WatchVideoStore::ShowRewardedAd(int32_t rewardedAdId) {
    // The slot number doubles as the reward id of the request.
    AdCaller::RequestRewarded(rewardedAdId);
}

void WatchVideoStore::WatchVideoSuccess(int32_t videoNo) {
    // Checked before anything is saved, since both lists are indexed below; a negative number is
    // caught before the cast would turn it into a huge one.
    PR_REQUIRE(videoNo >= 0 && static_cast<size_t>(videoNo) < numberOfvideo.size() &&
                   static_cast<size_t>(videoNo) < watchVideoReward.size(),
               "video store: no slot ", videoNo, "; the video counts for nothing");
    int32_t count = GetWatchedVideo(videoNo) + 1;
    SetWatchedVideo(videoNo, count);
    // For a slot that needs 3 videos with 2 saved, the count becomes 3, the coins are paid and 0
    // is saved. With 1 saved it becomes 2 and nothing is paid.
    if (count >= numberOfvideo[static_cast<size_t>(videoNo)]) {
        Data_Container::CoinsAddition(watchVideoReward[static_cast<size_t>(videoNo)]);
        SetWatchedVideo(videoNo, 0);
    }
    // Read back from the store instead of using count, which still holds the full number after a
    // payout.
    SetText(watchedVideosCountText, static_cast<size_t>(videoNo), std::to_string(GetWatchedVideo(videoNo)));
}

void WatchVideoStore::OpenWatchVideoStore() {
    if (GameObject* panel = storeInnerPanel.Get()) panel->SetActive(true);
}

void WatchVideoStore::BackButtonClick() {
    if (GameObject* panel = storeInnerPanel.Get()) panel->SetActive(false);
}
