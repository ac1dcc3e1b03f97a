#pragma once
// Marks the scene's sun, the directional light that image effects look up by type.

#include "platform/engine/Engine.h"

class KQ_DirectionalLight_RT : public Component {
    PR_COMPONENT(KQ_DirectionalLight_RT, Component)
};
