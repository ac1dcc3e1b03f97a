#pragma once
// The SDL side of Input: opens SDL's game-controller subsystem (if it can), pumps SDL's
// events when SDL is up and turns them into InputEvents. SDL stays inside the .cpp.

class Input;

class SdlInputSource {
public:
    SdlInputSource();
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Hands every pending SDL event to `input`; does nothing when SDL's events are not up.
    void Poll(Input& input);

private:
    struct State;
    State* state;
};
