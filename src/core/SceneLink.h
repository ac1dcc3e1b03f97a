#pragma once
// A button's way into another part of the game: LoadScene replaces the current scene with the
// named one at once (an unknown name is logged and nothing changes).

#include "platform/engine/GameObject.h"

#include <string>

class SceneLink : public Component {
    PR_COMPONENT(SceneLink, Component)
public:
    std::string sceneName;

    void Load() { LoadScene(sceneName); }
    void LoadScene(const std::string& name);
};
