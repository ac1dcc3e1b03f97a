#include "platform/racing/LightmapAligner.h"

LightmapAligner& LightmapAligner::Instance() {
    // It keeps nothing, so one for the whole process serves every engine.
    static LightmapAligner aligner;
    return aligner;
}

void LightmapAligner::CopyLightmaps(const GameObject*, GameObject*) {}
