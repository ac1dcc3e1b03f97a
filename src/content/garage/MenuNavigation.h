#pragma once
// The arrows, the d-pad and the stick move the interface focus only while a menu asks for it
// (in a ride they steer): this component asks for it while it is enabled on an active object,
// and hands the switch back as it found it when it goes.

#include "platform/engine/GameObject.h"

class MenuNavigation : public Component {
    PR_COMPONENT(MenuNavigation, Component)
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool before = false;
};
