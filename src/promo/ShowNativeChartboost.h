#pragma once
// Asks the house panel of its promotion list to show itself whenever its object becomes active.

#include "platform/engine/GameObject.h"
#include "promo/CustomPrmotionalListNo.h"

#include <cstdint>

class ShowNativeChartboost : public Component {
    PR_COMPONENT(ShowNativeChartboost, Component)
public:
    CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;

    int32_t ListNoToGo() const { return listNoToGo; }
    void OnEnable() override;

private:
    int32_t listNoToGo = 0;
};
