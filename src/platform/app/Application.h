#pragma once
// Application services: identity, quitting, and the platform the game runs on.

#include <string>

namespace Application {
std::string Identifier();  // the package identifier, e.g. "com.pedalrush.game"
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
} // namespace Application
