#pragma once
// Turns a button into one that opens the rewarded-video store.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

class Button;

class WatchVideoStoreButtonClick : public Component {
    PR_COMPONENT(WatchVideoStoreButtonClick, Component)
public:
    Ref<Button> _button; // the button on the same object when not set

    void Awake() override;
    void OnClick();

private:
    EventConnection click;
};
