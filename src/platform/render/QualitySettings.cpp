#include "platform/render/QualitySettings.h"

#include "platform/engine/RunContext.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace {

const std::vector<QualityLevel>& Levels() {
    // Draw distances keep the road ahead and the traffic window (up to ~325 ahead) in view on
    // Medium and High; Low trades the far end for speed and hides it in fog.
    static const std::vector<QualityLevel> levels = {
        {"Low", 0.5f, 220.f, 0.35f, false},
        {"Medium", 0.75f, 350.f, 0.7f, true},
        {"High", 1.f, 600.f, 1.f, true},
    };
    return levels;
}

// The level an engine runs at.
struct QualityState {
    int level = 2;
};

} // namespace

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    int clamped = std::clamp(level, 0, LevelCount() - 1);
    if (clamped != level)
        Log::Error("quality level ", level, " does not exist (0 Low .. ", LevelCount() - 1, " High); using ",
                   Levels()[static_cast<size_t>(clamped)].name);
    if (QualityState* s = RunStateToChange<QualityState>("QualitySettings::SetQualityLevel"))
        s->level = clamped;
}

int QualitySettings::GetQualityLevel() {
    return RunStateOrDefaults<QualityState>().level;
}

const std::vector<std::string>& QualitySettings::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const QualityLevel& l : Levels())
            n.push_back(l.name);
        return n;
    }();
    return names;
}

int QualitySettings::LevelCount() {
    return static_cast<int>(Levels().size());
}

const QualityLevel& QualitySettings::Current() {
    return Levels()[static_cast<size_t>(GetQualityLevel())];
}

const QualityLevel& QualitySettings::Level(int level) {
    return Levels()[static_cast<size_t>(std::clamp(level, 0, LevelCount() - 1))];
}
