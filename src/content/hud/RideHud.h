#pragma once
// The ride's heads-up display: what the dashboard reads (speed, score, distance, the high-speed
// and against-the-traffic streaks, time left, combo, coins, the bomb gauge in bomb mode) and the
// start countdown. The hearts are RideFeedback's. Sits on the gameplay canvas next to the DashboardDisplay.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <vector>

class DashboardDisplay;
struct DashboardReadout;
class Image;
class Text;
class KQ_PlayerHandler;

class RideHud : public Component {
    PR_COMPONENT(RideHud, Component)
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // What the countdown shows now ("3", "2", "1", "GO!" or nothing), for tests and scripts.
    const std::string& CountdownText() const;

private:
    Text* Label(const std::string& name, const Vector2& anchor, const Vector2& pivot, const Vector2& position,
                int size, int alignment, bool bold = false);

    void UpdateTexts(const DashboardReadout& r);

    Ref<DashboardDisplay> dashboard;
    std::vector<std::pair<Ref<Text>, Ref<Text>>> shadows; // each label's shadow, and the label
    Ref<Text> speedText, speedUnit, scoreText, distanceText, coinsText, timeText, comboText, streakText,
        countdownText;
    Ref<Image> bombBack, bombFill;
    double countdownStart = -1;
    double goShownAt = -1;
    std::vector<EventConnection> listening; // while enabled: spawns, dashboard refreshes
    bool refreshDue = true;
};
