#pragma once
// The ride's results: 1 s (real time) after the player dies it shows the score, the distance,
// the near misses and the seconds at high speed and against the traffic, the coins each of them
// earned, their total and the best score; credits the distance, near-miss and high-speed coins
// to "Currency" (the against-the-traffic coins are shown and counted in the total only), keeps
// "HighScore", and counts the score up on screen with the coin sound. It then broadcasts
// "Animate" and "GetNumber" to the results screen's labels.
//
// A ride pays once: a second death event in the same ride (a contact after game over) is
// ignored.

#include "platform/engine/Engine.h"

#include <cstdint>

class KQ_PlayerHandler;
class Text;

class KQ_GameOverPanel : public Component {
    PR_COMPONENT(KQ_GameOverPanel, Component)
public:
    Ref<GameObject> content; // the panel body, shown with the results
    Ref<Text> totalScore;
    Ref<Text> subTotalMoney; // not written
    Ref<Text> totalMoney;
    Ref<Text> highScoreText;
    Ref<Text> totalDistance;
    Ref<Text> totalNearMiss;
    Ref<Text> totalOverspeed;
    Ref<Text> totalOppositeDirection;
    Ref<Text> totalDistanceMoney;
    Ref<Text> totalNearMissMoney;
    Ref<Text> totalOverspeedMoney;
    Ref<Text> totalOppositeDirectionMoney;

    // The coin multipliers of the settings asset.
    static int totalDistanceMoneyMP();
    static int totalNearMissMoneyMP();
    static int totalOverspeedMoneyMP();
    static int totalOppositeDirectionMP();

    // What a ride earned, each rounded down to whole coins.
    struct Earnings {
        int32_t distance = 0, nearMisses = 0, highSpeed = 0, oppositeDirection = 0;
        int64_t Total() const;
        int64_t Credited() const; // against the traffic is shown, not paid
    };
    static Earnings EarningsOf(const KQ_PlayerHandler& player);

    // True once this ride's results have started (its earnings are credited at most once).
    bool ResultsStarted() const { return resultsStarted; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Results(Ref<KQ_PlayerHandler> player);
    Routine CountUp(float score);
    void Show(Ref<Text>& text, const char* field, const std::string& value);

    EventConnection died; // while enabled
    bool resultsStarted = false;
};
