// The mediation debugger's button and the layout and switch helpers.

#include "ads/AppController_Zelvo.h"
#include "ads/ShowMediationDebugger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace {

TEST(MediationDebuggerButton, OpensTheSdksDebugger) {
    Engine engine;
    GameObject* object = GameObject::Create("DebuggerButton");
    auto* button = object->AddComponent<Button>();
    object->AddComponent<ShowMediationDebugger>();
    // Rules out a debugger that was already open, so the check after the press proves something.
    // No frame runs before the press: adding the component is enough to connect it to the button.
    ASSERT_FALSE(MediationSdk::Get().IsMediationDebuggerShowing());
    button->Press();
    EXPECT_TRUE(MediationSdk::Get().IsMediationDebuggerShowing());
}

TEST(LayoutHelpers, ConvertBetweenTheDesignAndTheScreen) {
    Engine engine;
    // The expected numbers imply a design of 1280×720, so this screen is 1.5 times as large each
    // way. getMWidth turns 640 into 640 × 1.5 = 960, and getRWidth takes 960 back to 640.
    Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(AppController_Zelvo::getMWidth(640), 960);
    EXPECT_FLOAT_EQ(AppController_Zelvo::getMHeight(360), 540);
    EXPECT_FLOAT_EQ(AppController_Zelvo::getRWidth(960), 640);
    EXPECT_FLOAT_EQ(AppController_Zelvo::getRHeight(540), 360);
}

TEST(SwitchHelpers, SetEveryObjectOrColliderOfTheList) {
    Engine engine;
    std::vector<Ref<GameObject>> objects;
    for (const char* name : {"A", "B"}) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<BoxCollider>();
        objects.push_back(o);
    }
    AppController_Zelvo::ButtonsOff({}, false); // nothing to do
    AppController_Zelvo::ButtonsOff(objects, false);
    for (auto& o : objects)
        EXPECT_FALSE(o->ActiveSelf());
    // Switched on again first, so the next check is about the colliders alone.
    AppController_Zelvo::ButtonsOff(objects, true);
    AppController_Zelvo::CollidersOff(objects, false);
    for (auto& o : objects)
        EXPECT_FALSE(o->GetComponent<BoxCollider>()->IsEnabled());
    // A missing object or collider is logged and passed over.
    objects.push_back(GameObject::Create("NoCollider"));
    objects.push_back(nullptr);
    AppController_Zelvo::CollidersOff(objects, true);
    // Only the first two have a collider to ask. The third has none and the fourth is null.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(objects[i]->GetComponent<BoxCollider>()->IsEnabled());
}

} // namespace
