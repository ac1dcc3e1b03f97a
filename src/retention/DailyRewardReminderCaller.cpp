/*
 * Registers the component type with an empty description: no properties, no operations.
 */
#include "retention/DailyRewardReminderCaller.h"

PR_DESCRIBE(DailyRewardReminderCaller) {}
