#pragma once
// Application services: identity, quitting, and the platform the game runs on. Each engine
// keeps its own identity and flags; with no engine alive they read as the defaults
// ("com.pedalrush.game", no quit asked for, headless) and a change is logged and dropped.

#include <string>

namespace Application {
std::string Identifier(); // the package identifier, e.g. "com.pedalrush.game"
std::string Version();
std::string PlatformName(); // "Linux"
void SetIdentity(const std::string& identifier, const std::string& version);
// Asks the game loop to stop after the current frame.
void Quit(int exitCode = 0);
bool QuitRequested();
int ExitCode();
void ResetQuit();
bool IsHeadless();
void SetHeadless(bool headless);
// The folder of the installed game's data, found from the executable's own place the way an
// installation lays it out (<prefix>/bin/pedal-rush beside <prefix>/share/pedal-rush); empty
// when there is none, as in a build folder.
std::string DataDirectory();
} // namespace Application
