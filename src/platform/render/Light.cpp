/*
 * Keeps a light in its engine's renderer list while enabled; the destructor also removes it, so
 * the list keeps no dangling pointer.
 */
#include "platform/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

PR_DESCRIBE(Light) {}

Light::Light(LightType t, const Color& c, float i) : type(t), color(c), intensity(i) {}

Light::~Light() {
    if (renderSystem) renderSystem->lights.Remove(this);
}

void Light::OnEnable() {
    renderSystem = &Renderer::Of(gameObject->GetEngine());
    renderSystem->lights.Add(this);
}

void Light::OnDisable() {
    if (renderSystem) renderSystem->lights.Remove(this);
}
