#pragma once
// The name of the bike the carousel shows, under the heading of the vehicle selection.

#include "platform/engine/GameObject.h"

#include <string>
#include <vector>

class KQ_MainMenuHandler;
class Text;

class CarouselCaption : public Component {
    PR_COMPONENT(CarouselCaption, Component)
public:
    Ref<KQ_MainMenuHandler> garage;
    Ref<Text> caption;
    std::vector<std::string> names; // one per carousel position

    void LateUpdate() override;
};
