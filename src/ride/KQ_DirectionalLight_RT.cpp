/*
 * Describes the sun marker with an empty body, as it exposes nothing.
 */
#include "ride/KQ_DirectionalLight_RT.h"

PR_DESCRIBE(KQ_DirectionalLight_RT) {}
