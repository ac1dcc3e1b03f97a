#pragma once
// Switches the in-ride promotion panel on or off, whenever its own object becomes active, by the
// ad façade's house-panel flag.

#include "platform/engine/GameObject.h"

class ShouldGamePlayNativeBeShown : public Component {
    PR_COMPONENT(ShouldGamePlayNativeBeShown, Component)
public:
    Ref<GameObject> customGamePlayNativePanel;

    void OnEnable() override;
};
