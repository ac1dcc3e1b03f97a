#pragma once
// The panel where the player earns coins by watching rewarded videos: each slot needs a number
// of completed videos and then pays its coins, after which its counter starts again. The
// counters are saved, so a half-watched offer keeps its progress across launches. The store
// registers itself with the data container, which hands it the completed videos of reward
// id 0.

#include "core/Singleton.h"

#include <cstdint>
#include <vector>

class Text;

class WatchVideoStore : public Singleton<WatchVideoStore> {
    PR_COMPONENT(WatchVideoStore, Singleton<WatchVideoStore>)
public:
    std::vector<int32_t> numberOfvideo;    // videos needed per slot
    std::vector<int32_t> watchVideoReward; // coins paid per slot
    std::vector<Ref<Text>> watchedVideosCountText;
    std::vector<Ref<Text>> TotalWatchVideoText;
    std::vector<Ref<Text>> rewardTextWatchVideo;
    Ref<GameObject> storeInnerPanel;
    Ref<GameObject> erroPanel; // shown when there is no connection

    static int32_t GetWatchedVideo(int32_t i);
    static void SetWatchedVideo(int32_t videoNo, int32_t value);

    void Start() override;
    void WatchVideoBtnClicked(int32_t value);
    void ShowRewardedAd(int32_t rewardedAdId);
    void WatchVideoSuccess(int32_t videoNo);
    void OpenWatchVideoStore();
    void BackButtonClick();
};
