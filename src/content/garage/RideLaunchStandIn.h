#pragma once
// Stands in for the loading screen's loader until the garage gets its loading screen: it takes
// the ride scene's name ("SetSceneName") and, when the loading screen shows, loads that scene.

#include "platform/engine/GameObject.h"

#include <string>

class RideLaunchStandIn : public Component {
    PR_COMPONENT(RideLaunchStandIn, Component)
public:
    std::string sceneName;

    void SetSceneName(std::string name);

    void OnEnable() override;
};
