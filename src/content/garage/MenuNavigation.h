#pragma once
// The arrows, the d-pad and the stick move the interface focus only while a menu asks for it
// (in a ride they steer): this component asks for it while it is enabled on an active object,
// and hands the switch back as it found it when it goes. Escape and the gamepad's B press the
// back button of the first shown menu of `backRoutes` (panels first, the main menu last); a
// shown menu listed without one (the privacy question) holds them.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <vector>

class Selectable;

class MenuNavigation : public Component {
    PR_COMPONENT(MenuNavigation, Component)
public:
    struct BackRoute {
        Ref<GameObject> menu;
        Ref<Selectable> back;
    };
    std::vector<BackRoute> backRoutes;

    // What Escape and B do: presses the back button of the first shown menu.
    void Back();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool before = false;
    EventConnection backPressed;
};
