#pragma once
// Sits in the start scene: as soon as it runs it loads the garage in the background, and the
// garage replaces the start scene when the load completes. With `executeInStart` off it waits
// for LoadScene instead (the first launch's consent question holds it).

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneDirector.h"

#include <memory>
#include <string>

class StartScreen : public Component {
    PR_COMPONENT(StartScreen, Component)
public:
    std::string levelName = "Garage";
    bool executeInStart = true;

    void Start() override;
    // Starts the load; a second call does nothing.
    void LoadScene();

private:
    std::shared_ptr<AsyncOperation> loading;
};
