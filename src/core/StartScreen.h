#pragma once
// Sits in the start scene: as soon as it runs it loads the garage in the background, and the
// garage replaces the start scene when the load completes.

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneDirector.h"

#include <memory>
#include <string>

class StartScreen : public Component {
    PR_COMPONENT(StartScreen, Component)
public:
    std::string levelName = "Garage";

    void Start() override;

private:
    std::shared_ptr<AsyncOperation> loading;
};
