/*
 * Gives render tests a common start: an engine of their own, known global settings, and a scene
 * built from MakeCamera and MakeBox. A test then calls Frame and reads the outcome through
 * renderer().
 */
#pragma once
// A headless engine with a 1280x720 screen, High quality and default environment, plus
// helpers that place cameras and boxes.

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

class RenderFixture : public ::testing::Test {
protected:
    // The engine member is already built when this body runs.
    RenderFixture() {
        Screen::SetResolutionHandler(nullptr);
        Screen::SetSize(1280, 720);
        QualitySettings::SetQualityLevel(2);
        RenderSettings::Reset();
    }
    // These settings are static and outlive the engine, so they are put back for tests that follow
    // without this fixture. The screen size is left as it is.
    ~RenderFixture() override {
        QualitySettings::SetQualityLevel(2);
        RenderSettings::Reset();
    }

    Renderer& renderer() { return Renderer::Of(engine); }

    // A camera at `position` looking along +z (or at `target`), tagged MainCamera.
    Camera* MakeCamera(const Vector3& position = Vector3(0.f), const char* tag = "MainCamera") {
        GameObject* o = GameObject::Create("Camera");
        o->tag = tag;
        o->transform.SetPosition(position);
        return o->AddComponent<Camera>();
    }

    // A null mesh or material falls back to the fixture's own, so plain boxes share one of each.
    MeshRenderer* MakeBox(const Vector3& position, const std::shared_ptr<Material>& material = nullptr,
                          const std::shared_ptr<Mesh>& mesh = nullptr) {
        GameObject* o = GameObject::Create("Box");
        o->transform.SetPosition(position);
        return o->AddComponent<MeshRenderer>(mesh ? mesh : unitBox, material ? material : grey);
    }

    void Frame() { engine.Step(1.f / 60); }

    Engine engine;
    std::shared_ptr<Mesh> unitBox = MeshBuilder::Box(Vector3(1.f));
    std::shared_ptr<Material> grey = Material::Create("grey", Color::Grey());
};
