#pragma once
// The graphics quality presets 0 Low, 1 Medium, 2 High. Each sets the 3D resolution scale
// (the scene is drawn smaller and stretched to the window), the draw distance (cameras see
// and fog ends no further) and the effects (share of particles emitted, lamp glows).
// Each engine runs at its own level; with no engine alive the level reads as High and a change
// is logged and dropped.

#include <string>
#include <vector>

struct QualityLevel {
    std::string name;
    float resolutionScale = 1.f;
    float drawDistance = 1000.f;
    float particleFraction = 1.f;
    bool glows = true;
};

class QualitySettings {
public:
    // A level outside 0..2 is logged and the nearest level is used.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int GetQualityLevel();
    static const std::vector<std::string>& Names();
    static int LevelCount();
    static const QualityLevel& Current();
    // The preset of a level (clamped to the valid range).
    static const QualityLevel& Level(int level);
};
