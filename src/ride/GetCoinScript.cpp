/*
 * Describes the coin marker with an empty body, as it exposes nothing.
 */
#include "ride/GetCoinScript.h"

PR_DESCRIBE(GetCoinScript) {}
