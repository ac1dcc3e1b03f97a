#pragma once
// One sound playing on a source: the source's own clip, or one of its one-shots.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

struct AudioVoice {
    AudioClipPtr clip;
    double time = 0;       // seconds into the clip
    float volumeScale = 1; // one-shots carry their own scale
    long startFrame = 0;   // the frame it started in; time runs from the next one
    AudioBackend::VoiceId backendVoice = 0;
    bool started = false; // handed to the backend
    bool seek = false;    // time was set by the game; the backend must follow
};
