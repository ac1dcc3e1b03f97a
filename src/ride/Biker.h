#pragma once
// The rider figure's ragdoll and limb goals. The crash work fills in the ragdoll switch; the
// ride already keeps a reference to it.

#include "platform/engine/Engine.h"

class Biker : public Component {
    PR_COMPONENT(Biker, Component)
public:
    bool isCrashed = false;
};
