#pragma once
// The garage's way into the rewards package: opens its calendar screen, with the package's
// prizes paid through the data container (the calendar's coins inside its own transaction,
// the timed rewards through TimeRewardCallBack).

#include "platform/engine/GameObject.h"

class DailyRewardsSdk;

class DailyRewardsOpener : public Component {
    PR_COMPONENT(DailyRewardsOpener, Component)
public:
    // Points the package's grants at the data container.
    static void Connect(DailyRewardsSdk& rewards);

    // Opens the calendar, unless it is open already.
    void OpenCalendar();
};
