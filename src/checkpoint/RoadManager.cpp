/*
 * Registers the component and exposes roadIndex; the triggers do all the work on its state.
 */
#include "checkpoint/RoadManager.h"

PR_DESCRIBE(RoadManager) {
    type.Property("roadIndex", &RoadManager::roadIndex);
}
