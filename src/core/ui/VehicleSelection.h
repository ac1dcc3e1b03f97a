#pragma once
// Ties a backdrop to the panel it sits on: `garageObj` is shown while this component is
// enabled on an active object and hidden otherwise.

#include "platform/engine/GameObject.h"

class VehicleSelection : public Component {
    PR_COMPONENT(VehicleSelection, Component)
public:
    Ref<GameObject> garageObj;

    void OnEnable() override;
    void OnDisable() override;
};
