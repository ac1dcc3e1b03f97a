/*
 * Gives Magnet an empty description, with no operations registered.
 */
#include "ride/Magnet.h"

PR_DESCRIBE(Magnet) {}
