#pragma once
// What interface events and gameplay bindings add achievement progress through: by the
// achievement itself, by its header or by its id, forwarded to the achievements package.

#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>

struct AchievementInfo;

class ProgressAchievementHandle : public Component {
    PR_COMPONENT(ProgressAchievementHandle, Component)
public:
    uint8_t countProgress = 1;

    void AddProgress(const AchievementInfo& achievement);
    void AddProgress(const std::string& header);
    // Always adds exactly 1, and leaves countProgress at 1 for later calls.
    void AddProgress(int32_t id);
    void AddProgress(int32_t id, int32_t count);

    int CountProgress() const { return countProgress; }
};
