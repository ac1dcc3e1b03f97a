/*
 * Registers Recorder's operations so that messages can find them by name.
 */
#include "platform/engine/Recorder.h"

PR_DESCRIBE(Recorder) {
    type.Operation("Ping", &Recorder::Ping);
    type.Operation("SetValue", &Recorder::SetValue);
}
