#pragma once
// A debugging overlay: two labels showing whether an interstitial or a rewarded load is on
// its way.

#include "platform/engine/GameObject.h"

class Text;

class TestingScript : public Component {
    PR_COMPONENT(TestingScript, Component)
public:
    Ref<Text> a, b, c; // c is not used

    void Update() override;
};
