/*
 * Waits one second, then enables the AudioSource on its own object, if there is one.
 */
#include "checkpoint/CountDownSound.h"

#include "platform/audio/AudioSource.h"

PR_DESCRIBE(CountDownSound) {}

void CountDownSound::Start() {
    StartRoutine(Run());
}

Routine CountDownSound::Run() {
    co_await WaitForSeconds(1);
    if (auto* source = GetComponent<AudioSource>()) source->SetEnabled(true);
}
