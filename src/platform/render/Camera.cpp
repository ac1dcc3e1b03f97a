/*
 * Registers cameras with the renderer as they are enabled, and converts points between world,
 * viewport and screen. The screen functions go through the viewport ones, which run from 0 to 1
 * across the camera's rect. Going out, a point passes through the view and projection matrices;
 * coming back, it is rebuilt from the field of view and aspect, so both directions must keep the
 * same clamps.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

PR_DESCRIBE(Camera) {}

Camera::~Camera() {
    // OnDisable leaves renderSystem set, so Remove can be reached a second time here for the same
    // camera.
    if (renderSystem) renderSystem->cameras.Remove(this);
}

void Camera::OnEnable() {
    renderSystem = &Renderer::Of(gameObject->GetEngine());
    renderSystem->cameras.Add(this);
}

void Camera::OnDisable() {
    if (renderSystem) renderSystem->cameras.Remove(this);
}

float Camera::PixelWidth() const {
    // At least one pixel, so that Aspect and ScreenToViewport cannot divide by zero when the
    // window or rect is empty.
    return std::max(1.f, static_cast<float>(Screen::Width()) * rect.z);
}
float Camera::PixelHeight() const {
    return std::max(1.f, static_cast<float>(Screen::Height()) * rect.w);
}

float Camera::Aspect() const {
    return fixedAspect > 0 ? fixedAspect : PixelWidth() / PixelHeight();
}

void Camera::SetAspect(float value) {
    // Written as !(value > 0) so that NaN is refused too.
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Error("camera '", gameObject ? gameObject->GetName() : std::string("?"), "': aspect ratio ",
                   value, " is not a positive number; keeping ", Aspect());
        return;
    }
    fixedAspect = value;
}

void Camera::ResetAspect() {
    fixedAspect = 0;
}

Camera* Camera::Main() {
    Renderer* renderer = Renderer::Find();
    if (!renderer) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : renderer->cameras.Items())
        if (c->IsActiveAndEnabled() && c->gameObject->CompareTag("MainCamera"))
            if (!best || c->GetInstanceId() < best->GetInstanceId()) best = c;
    return best;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    Renderer* renderer = Renderer::Find();
    if (!renderer) return out;
    for (Camera* c : renderer->cameras.Items())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), DrawsBefore);
    return out;
}

bool Camera::DrawsBefore(const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    // The tie-break keeps std::sort from ordering cameras of equal depth arbitrarily.
    return a->GetInstanceId() < b->GetInstanceId();
}

Matrix4 Camera::ViewMatrix() const {
    if (!transform) return Matrix4(1.f);
    // The inverse of the camera's placement without its scale.
    Matrix4 rotation = glm::mat4_cast(glm::conjugate(transform->Rotation()));
    // The conjugate of a unit quaternion is its inverse. Translating on the right moves the point
    // by minus the camera's position first, then rotates it.
    return glm::translate(rotation, -transform->Position());
}

Matrix4 Camera::ProjectionMatrix(float farOverride) const {
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = farOverride > 0 ? farOverride : farClipPlane;
    // A far plane at or before the near one would make the projection divide by zero or flip its
    // depth.
    if (farPlane <= nearPlane) farPlane = nearPlane + 0.01f;
    float fov = std::clamp(fieldOfView, 0.01f, 179.f) * Math::Deg2Rad;
    // Left-handed: the camera looks along its +z.
    return glm::perspectiveLH_NO(fov, Aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = ViewMatrix() * Vector4(world, 1.f);
    Vector4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has w near 0 and no projection; it reports the viewport's
    // centre instead of infinities.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    // With rect (0.5, 0, 0.5, 1) on a 1920-pixel-wide screen, viewport x 0.25 gives 960 + 0.25 *
    // 960 = 1200.
    float left = rect.x * static_cast<float>(Screen::Width());
    float bottom = rect.y * static_cast<float>(Screen::Height());
    return {left + v.x * PixelWidth(), bottom + v.y * PixelHeight(), v.z};
}

Vector2 Camera::ScreenToViewport(const Vector2& s) const {
    float left = rect.x * static_cast<float>(Screen::Width());
    float bottom = rect.y * static_cast<float>(Screen::Height());
    return {(s.x - left) / PixelWidth(), (s.y - bottom) / PixelHeight()};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    float tanHalf = std::tan(std::clamp(fieldOfView, 0.01f, 179.f) * Math::Deg2Rad * 0.5f);
    // At 60 degrees tanHalf is about 0.577; with aspect 2, the viewport point (1, 0.5, 10) becomes
    // about (11.5, 0, 10) in camera space.
    Vector3 local((v.x * 2 - 1) * tanHalf * Aspect() * v.z, (v.y * 2 - 1) * tanHalf * v.z, v.z);
    if (!transform) return local;
    return transform->Position() + transform->Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    Vector2 v = ScreenToViewport({s.x, s.y});
    return ViewportToWorldPoint({v.x, v.y, s.z});
}

ViewRay Camera::ViewportPointToRay(const Vector2& v) const {
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearPlane});
    // The second point lies one unit deeper, not on the real far plane: any two depths give the
    // same direction.
    Vector3 onFar = ViewportToWorldPoint({v.x, v.y, nearPlane + 1.f});
    return {onNear, glm::normalize(onFar - onNear)};
}

ViewRay Camera::ScreenPointToRay(const Vector2& s) const {
    return ViewportPointToRay(ScreenToViewport(s));
}
