#pragma once
// Schedules the return reminders once per launch: four notifications at fixed distances from
// the launch, on the reminder channel. Every launch first clears what the last one scheduled,
// so a player who comes back in time never sees them and the ladder starts again. One
// persistent instance: the first registers and survives scene loads, a later one destroys its
// object.

#include "platform/engine/GameObject.h"

#include <array>
#include <cstdint>

class DailyRetentionCaller : public Component {
    PR_COMPONENT(DailyRetentionCaller, Component)
public:
    struct Reminder {
        double seconds; // from launch
        int count;      // the number in the text
        const char* unit;
        int32_t id;
    };
    // The third comes after 23 hours and the fourth after 600000 s (not quite seven days).
    static constexpr std::array<Reminder, 4> Ladder = {{
        {7200, 2, " hours", 2},
        {43200, 12, " hours", 3},
        {82800, 1, " day", 4},
        {600000, 7, " day", 5},
    }};
    static constexpr const char* Title = "We miss you!";

    static DailyRetentionCaller* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
