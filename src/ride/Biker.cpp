#include "ride/Biker.h"

PR_DESCRIBE(Biker) {}
