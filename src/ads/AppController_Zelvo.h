#pragma once
// Layout helpers for the 1280 x 720 design resolution, and switches for groups of objects or
// colliders.

#include "platform/engine/GameObject.h"

#include <vector>

class AppController_Zelvo : public Component {
    PR_COMPONENT(AppController_Zelvo, Component)
public:
    static inline bool adShowing = false; // nothing reads it

    // Design pixels to screen pixels, and back.
    static float getMWidth(float pWidth);
    static float getMHeight(float pHeight);
    static float getRWidth(float pWidth);
    static float getRHeight(float pHeight);

    // Every object of the list active or inactive, first to last; a missing one is skipped.
    static void ButtonsOff(const std::vector<Ref<GameObject>>& offButton, bool trueOrFalse);
    // The collider of every object of the list enabled or disabled, first to last.
    static void CollidersOff(const std::vector<Ref<GameObject>>& offCollider, bool trueOrFalse);
};
