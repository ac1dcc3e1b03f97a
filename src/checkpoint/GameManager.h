#pragma once
// The rules of a checkpoint ride, one per scene: the countdown that checkpoints restore, the
// score (the flavour's own coin balance, saved under "Coins" at every payout), the end panel,
// and the ride's start and end as progression events. The countdown ticks once per second of
// game time in the timed drive types; when it runs out the ride ends as failed.

#include "platform/engine/GameObject.h"

#include <functional>
#include <memory>

class AudioClip;
class AudioSource;
class BikeDrive;
class Text;

class GameManager : public Component {
    PR_COMPONENT(GameManager, Component)
public:
    enum class Progression { Start, Complete, Fail };
    // Where progression events go (the analytics façade); none: nothing is sent.
    using AnalyticsSink = std::function<void(Progression status, int mode)>;
    static void SetAnalyticsSink(AnalyticsSink sink);

    Ref<GameObject> healthImage;
    Ref<GameObject> finishMenu;
    Ref<GameObject> timeTrialMenu;
    Ref<Text> totalScoreText;
    Ref<Text> currentSpeedText; // written by the bike drive
    Ref<Text> distanceText;     // written by the bike drive
    Ref<Text> endMenuScore;
    Ref<Text> timeCountText;
    int totalScore = 0;
    std::shared_ptr<AudioClip> timeDownSound;
    std::shared_ptr<AudioClip> windSound;
    int checkpointTime = 30;
    int modeSelected = 0;
    int deaths = 0; // counted by the collision controller, for testers

    void AddScore(int Score);
    void CheckpointTime(int timeAdd);
    void EndGame();
    void SendGameAnalyticsEvent(Progression status);

    bool Ended() const { return ended; }
    bool WarningPlaying() const;
    AudioSource* TimeSource() const { return audioSourceTime.Get(); }
    AudioSource* WindSource() const { return audioSourceWind.Get(); }
    BikeDrive* Bike() const { return bikeController.Get(); }

    void Awake() override;
    void Start() override;

private:
    Routine Run();
    void ShowTime();
    void EndRide(Progression status);

    Ref<AudioSource> audioSourceTime;
    Ref<AudioSource> audioSourceWind;
    Ref<BikeDrive> bikeController;
    bool ended = false;
};
