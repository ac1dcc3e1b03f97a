#pragma once
// A score gate on a track chunk: pays once, when the player's bike passes at `scoreSpeed` or
// faster, the base payout plus the whole speed twice (four times while riding a wheelie), and
// shows the payout over the bike.

#include "platform/engine/GameObject.h"

class GameManager;

class ScoreTrigger : public Component {
    PR_COMPONENT(ScoreTrigger, Component)
public:
    int awardedScore = 100;
    float scoreSpeed = 43;

    bool Entered() const { return entered; }
    int LastPayout() const { return scoreTemp; }

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<GameManager> manager;
    bool entered = false;
    int scoreTemp = 0;
};
