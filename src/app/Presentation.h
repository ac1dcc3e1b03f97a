#pragma once
// The eyes, ears and hands of a run: the window (or the headless frame buffer), sound and
// input, set up in the order a frame needs them; and the automation steps that act through
// them (click, keys, screenshots).

#include <string>

class Engine;
class ScriptRunner;

struct PresentationOptions {
    bool windowed = false;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool fullScreen = false;
};

// Installs input, the renderer and sound into `engine`. Returns whether a window is open: a
// window was asked for and a display exists (otherwise it says why in the log).
bool SetUpPresentation(Engine& engine, const PresentationOptions& options);
// The `[content]` paths of the settings files over the running engine's content settings.
void ReadContentSettings();
// The player closed the window or asked to quit.
bool PlayerQuit(Engine& engine);
// What to do when the window system goes away under an open window: the action must end the
// process (the window cannot be used again).
void SetDisplayLostAction(void (*action)());
// Adds click, key, hold and screenshot steps to a script runner.
void RegisterPresentationSteps(ScriptRunner& runner);
// The help lines of those steps.
std::string PresentationStepsUsage();
// Saves the next drawn frame to `path`; false (logged) headless.
bool TakeScreenshot(Engine& engine, const std::string& path);
// How many screenshots could not be written so far (each is in the error log).
int FailedScreenshots(Engine& engine);
