#pragma once
// A view into the scene: perspective with a vertical field of view, near and far planes, an
// aspect ratio that follows the screen unless the game sets one, a clear mode and colour, a
// depth that orders several cameras (lower draws first), a layer mask and a normalised
// viewport. Screen points are in pixels with the origin at the bottom-left corner and z the
// distance in front of the camera; the overlay's y (top-left origin) is Screen::Height() - y.

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

class Renderer;
template <typename T> class RenderRegistry;

enum class CameraClear {
    Sky,        // the environment's sky colour (RenderSettings)
    SolidColor, // backgroundColor
    DepthOnly,  // keeps what earlier cameras drew
    Nothing,
};

struct ViewRay {
    Vector3 origin{0.f};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    PR_COMPONENT(Camera, Component)
public:
    ~Camera() override;

    float fieldOfView = 60.f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    unsigned cullingMask = 0xFFFFFFFFu; // bit n draws layer n
    Vector4 rect{0, 0, 1, 1};           // x, y, width, height as fractions of the screen

    // Width over height: the screen's shape unless SetAspect fixed it (a fixed aspect that
    // differs from the window stretches the picture, as the game expects).
    float Aspect() const;
    void SetAspect(float value);
    void ResetAspect();
    bool HasFixedAspect() const { return fixedAspect > 0; }

    // The enabled camera on an active object tagged "MainCamera", or none.
    static Camera* Main();
    // Every enabled camera, in drawing order.
    static std::vector<Camera*> AllCameras();
    // The drawing order: lower depth first, then the camera made first.
    static bool DrawsBefore(const Camera* a, const Camera* b);

    float PixelWidth() const;
    float PixelHeight() const;
    Matrix4 ViewMatrix() const;
    // With `farOverride` > 0 that far plane replaces farClipPlane (the quality's draw distance).
    Matrix4 ProjectionMatrix(float farOverride = 0) const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the point.
    ViewRay ViewportPointToRay(const Vector2& viewport) const;
    ViewRay ScreenPointToRay(const Vector2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry<Camera>;
    Vector2 ScreenToViewport(const Vector2& screen) const;
    float fixedAspect = 0;
    Renderer* renderSystem = nullptr;
    int renderSlot = -1;
};
