#pragma once
// An engine with an interface at a chosen screen size, input from injections only, and helpers
// to build canvases and controls.

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

// A screen rectangle to a hundredth of a pixel.
inline void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what = {}) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct UiFixture : ::testing::Test {
    Engine engine;
    Input& input;
    UiSystem& ui;

    UiFixture() : input(InstallInput(engine)), ui(engine.System<UiSystem>()) { Screen::SetSize(1280, 720); }
    ~UiFixture() override { Screen::SetSize(1280, 720); }

    static Input& InstallInput(Engine& e) {
        e.InstallSystem(std::make_unique<Input>(Input::Devices::None));
        return *e.FindSystem<Input>();
    }

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    // An element anchored at the parent's centre, `size` big, its centre `offset` from there
    // (layout units: y up).
    GameObject* MakeElement(GameObject* parent, const std::string& name, const Vector2& size,
                            const Vector2& offset = Vector2(0.f)) {
        GameObject* o = GameObject::Create(name, &parent->transform);
        o->AddComponent<RectTransform>()->SetAnchored(Vector2(0.5f), size, offset);
        return o;
    }
    void Frame() { engine.Step(1.f / 60); }
    // Presses and releases the primary button at a screen point, over two frames.
    void ClickAt(const Vector2& at) {
        input.InjectPointer(at, true);
        Frame();
        input.InjectPointer(at, false);
        Frame();
    }
};
