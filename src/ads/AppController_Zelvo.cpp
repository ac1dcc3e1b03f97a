/*
 * Converts lengths between a 1280 x 720 layout and the current screen, and switches lists of
 * objects or colliders. The methods keep no state; the conversions read the screen size on each
 * call.
 */
#include "ads/AppController_Zelvo.h"

#include "platform/engine/Screen.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"

PR_DESCRIBE(AppController_Zelvo) {}

// Each in this order, in single precision, as the layouts were tuned with.
float AppController_Zelvo::getMWidth(float pWidth) {
    // On a screen 1920 wide, 128 gives 12800 / 1280 = 10, then 0.1, then 192.
    return pWidth * 100.f / 1280.f / 100.f * static_cast<float>(Screen::Width());
}
float AppController_Zelvo::getMHeight(float pHeight) {
    return pHeight * 100.f / 720.f / 100.f * static_cast<float>(Screen::Height());
}
float AppController_Zelvo::getRWidth(float pWidth) {
    // The inverse: 192 on a screen 1920 wide gives 128 again. The screen width is a divisor here,
    // so it must not be zero.
    return pWidth * 100.f / static_cast<float>(Screen::Width()) / 100.f * 1280.f;
}
float AppController_Zelvo::getRHeight(float pHeight) {
    return pHeight * 100.f / static_cast<float>(Screen::Height()) / 100.f * 720.f;
}

void AppController_Zelvo::ButtonsOff(const std::vector<Ref<GameObject>>& offButton, bool trueOrFalse) {
    for (const Ref<GameObject>& object : offButton) {
        if (object)
            object->SetActive(trueOrFalse);
        else
            Log::Error("ButtonsOff: an object of the list is missing");
    }
}

void AppController_Zelvo::CollidersOff(const std::vector<Ref<GameObject>>& offCollider, bool trueOrFalse) {
    for (const Ref<GameObject>& object : offCollider) {
        // A missing object and an object without a collider both give null; the log line tells
        // them apart.
        Collider* collider = object ? object->GetComponent<Collider>() : nullptr;
        if (collider)
            collider->SetEnabled(trueOrFalse);
        else
            Log::Error("CollidersOff: ", object ? object->GetName() : std::string("an object of the list"),
                       object ? " has no collider" : " is missing");
    }
}
