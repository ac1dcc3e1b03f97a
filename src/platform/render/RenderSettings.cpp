#include "platform/render/RenderSettings.h"

static RenderSettings active;

RenderSettings& RenderSettings::Active() {
    return active;
}

void RenderSettings::Reset() {
    active = RenderSettings{};
}
