#pragma once
// Watches the connection to the X server while a window is open on it. Xlib ends the process
// with code 1 when the server goes away; the watch logs it and runs the game's own action
// first, which should end the process with a code of its own.

namespace DisplayWatch {
// What to do when the connection is lost (none: Xlib's exit with code 1).
void SetLostAction(void (*action)());
// Replaces Xlib's handler for a lost connection; Stop puts the one before back.
void Start();
void Stop();
} // namespace DisplayWatch
