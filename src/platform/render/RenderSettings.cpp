#include "platform/render/RenderSettings.h"

#include "platform/engine/RunContext.h"

RenderSettings& RenderSettings::Active() {
    if (RenderSettings* active = RunStateToChange<RenderSettings>("RenderSettings::Active")) return *active;
    static thread_local RenderSettings detached;
    // Wiped on every call, so edits made through an earlier reference are lost too.
    detached = RenderSettings{};
    return detached;
}

void RenderSettings::Reset() {
    if (RenderSettings* active = RunState<RenderSettings>()) *active = RenderSettings{};
}
