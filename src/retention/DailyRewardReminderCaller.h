#pragma once
// A placeholder the scenes may carry for a daily-reward reminder: it has no state and does
// nothing.

#include "platform/engine/GameObject.h"

class DailyRewardReminderCaller : public Component {
    PR_COMPONENT(DailyRewardReminderCaller, Component)
};
