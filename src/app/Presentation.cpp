#include "app/Presentation.h"

#include "content/icon/AppIcon.h"
#include "core/ContentSettings.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/render/DisplayWatch.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/BannerSdk.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/UiSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {
// The installed game carries its fonts; from a build folder they come from the system.
void UseInstalledFonts() {
    std::string data = Application::DataDirectory();
    if (data.empty()) return;
    std::filesystem::path fonts = std::filesystem::path(data) / "fonts";
    std::error_code error;
    if (!std::filesystem::exists(fonts / FontLibrary::RegularFile, error)) return;
    UiSystem::Get().Fonts().SetDirectory(fonts.string());
    Log::Plain("data: fonts from ", fonts.string());
}

// The settings files: the one shipped with the game, then the player's own
// ($XDG_CONFIG_HOME/pedal-rush/settings.toml), each read over the one before.
std::vector<std::filesystem::path> SettingsFiles() {
    std::vector<std::filesystem::path> files;
    // Installed, it lies in the game's data folder; in a build tree, next to the executable.
    if (std::string data = Application::DataDirectory(); !data.empty()) {
        files.push_back(std::filesystem::path(data) / "settings.toml");
    } else {
        std::error_code error;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) files.push_back(exe.parent_path() / "settings.toml");
    }
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        files.push_back(std::filesystem::path(config) / "pedal-rush" / "settings.toml");
    else if (const char* home = std::getenv("HOME"); home && *home)
        files.push_back(std::filesystem::path(home) / ".config" / "pedal-rush" / "settings.toml");
    return files;
}

// Hands each settings file that exists to `read` (text, error); a file that cannot be read as
// settings is named in the log and changes nothing, a bad value keeps the value before it.
template <typename F> void ReadSettingsFiles(const char* what, F read) {
    for (const std::filesystem::path& file : SettingsFiles()) {
        std::error_code missing;
        if (!std::filesystem::is_regular_file(file, missing)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (!in || !read(text.str(), error))
            Log::Error("settings: ", file.string(), " is not a settings file; the ", what,
                       " keep their values");
        else if (!error.empty())
            Log::Error("settings: ", file.string(), ": ", error);
    }
}

// The ad SDKs' keys, unit ids and behaviour: the `[ads]` table of the settings files.
void ConfigureAdSdks(Engine& engine) {
    AdSdkSettings settings;
    ReadSettingsFiles("ad settings", [&](const std::string& text, std::string& error) {
        return settings.ReadToml(text, error);
    });
    // The key and unit ids reach the SDKs through the game's ad layer, which reads them here.
    engine.System<MediationSdk>().Configure(settings);
    engine.System<BannerSdk>().Configure(settings);
}
} // namespace

bool SetUpPresentation(Engine& engine, const PresentationOptions& options) {
    auto renderer = std::make_unique<Renderer>();
    bool windowed = false;
    if (options.windowed) {
        RendererOptions r;
        r.windowed = true;
        r.width = options.width;
        r.height = options.height;
        r.vsync = options.vsync;
        r.fullScreen = options.fullScreen;
        r.iconSize = 64;
        r.icon = AppIcon::Pixels(r.iconSize);
        windowed = renderer->Open(r);
        // What the window opened as, so that the game asks for a change only when it wants one.
        if (windowed && options.fullScreen) Screen::SetFullScreen(true);
    }
    renderer->buildHeadlessFrames = false; // a headless run shows nothing: draw nothing
    // Input gathers first in every frame, before anything reads it; without a window it takes
    // only injected events, like any headless run.
    engine.InstallSystem(std::make_unique<Input>(windowed ? Input::Devices::Sdl : Input::Devices::None));
    engine.InstallSystem(std::move(renderer));
    // The ad SDKs draw their ads over the game and raise their events on threads of their own.
    engine.InstallSystem(std::make_unique<MediationSdk>());
    engine.InstallSystem(std::make_unique<BannerSdk>());
    ConfigureAdSdks(engine);
    if (!windowed) {
        // A headless run goes faster than the clock: the ads' latencies count its frames' time,
        // so that they come in the order a window would see them.
        engine.System<MediationSdk>().UseGameClock();
        engine.System<BannerSdk>().UseGameClock();
    }
    AudioSystem::SetDefaultBackend(windowed ? AudioBackendKind::OpenAL : AudioBackendKind::Null);
    UseInstalledFonts();
    // Arrows steer the bike; they move the interface focus only where a menu asks for it.
    UiSystem::Get().navigationEnabled = false;
    return windowed;
}

void ReadContentSettings() {
    ContentSettings& content = ContentSettings::Instance();
    ReadSettingsFiles("content paths", [&](const std::string& text, std::string& error) {
        return content.ReadToml(text, error);
    });
}

bool PlayerQuit(Engine& engine) {
    Renderer* r = engine.FindSystem<Renderer>();
    Input* in = engine.FindSystem<Input>();
    return (r && r->CloseRequested()) || (in && in->QuitRequested());
}

void SetDisplayLostAction(void (*action)()) {
    DisplayWatch::SetLostAction(action);
}

bool TakeScreenshot(Engine& engine, const std::string& path) {
    return Renderer::Of(engine).SaveScreenshot(path);
}

int FailedScreenshots(Engine& engine) {
    return Renderer::Of(engine).FailedScreenshots();
}

std::string PresentationStepsUsage() {
    return R"(  click OBJECT-PATH                  click an interface control
  key down|up|tap KEY                press, release or tap a key (Space, Up, W, Escape, ...)
  hold KEY SECONDS                   hold a key down; the step lasts as long
  screenshot FILE                    save the next frame as a PNG (needs a window)
)";
}

namespace {

using Result = ScriptRunner::StepResult;
using Context = ScriptRunner::Context;

std::string CheckKey(const std::string& name) {
    return Keys::FromName(name) == Key::None ? "no key named '" + name + "'" : "";
}

} // namespace

void RegisterPresentationSteps(ScriptRunner& runner) {
    runner.RegisterCommand("click", {1, 1, "click OBJECT-PATH",
                                     [](Context& c) {
                                         GameObject* o = ScriptRunner::FindByPath(c.engine, c.step.args[0]);
                                         if (!o) return Result::Fail("no object at '" + c.step.args[0] + "'");
                                         if (!UiSystem::Get().Click(o))
                                             return Result::Fail("'" + c.step.args[0] +
                                                                 "' cannot be clicked (see the error log)");
                                         return Result::Next();
                                     },
                                     nullptr});
    runner.RegisterCommand("key", {2, 2, "key down|up|tap KEY",
                                   [](Context& c) {
                                       const std::string& how = c.step.args[0];
                                       Key key = Keys::FromName(c.step.args[1]);
                                       Input& in = Input::Get();
                                       if (how == "down")
                                           in.InjectKey(key, true);
                                       else if (how == "up")
                                           in.InjectKey(key, false);
                                       else
                                           in.TapKey(key);
                                       return Result::Next();
                                   },
                                   [](Engine&, const ScriptStep& s) -> std::string {
                                       const std::string& how = s.args[0];
                                       if (how != "down" && how != "up" && how != "tap")
                                           return "key down, key up or key tap";
                                       return CheckKey(s.args[1]);
                                   }});
    runner.RegisterCommand("hold", {2, 2, "hold KEY SECONDS",
                                    [](Context& c) {
                                        float seconds = ScriptRunner::Seconds(c.step.args[1]);
                                        if (c.frameCounter == 0)
                                            Input::Get().HoldKey(Keys::FromName(c.step.args[0]), seconds);
                                        // The step lasts as long as the key is held.
                                        return c.HasLasted(seconds) ? Result::Next() : Result::Again();
                                    },
                                    [](Engine&, const ScriptStep& s) {
                                        std::string bad = CheckKey(s.args[0]);
                                        return bad.empty() ? ScriptRunner::CheckSeconds(s.args[1]) : bad;
                                    }});
    // The failures before the step began, to tell whether its own picture was written.
    auto failedBefore = std::make_shared<int>(0);
    runner.RegisterCommand("screenshot",
                           {1, 1, "screenshot FILE",
                            [failedBefore](Context& c) {
                                const std::string& path = c.step.args[0];
                                if (c.frameCounter == 0) {
                                    *failedBefore = FailedScreenshots(c.engine);
                                    if (!TakeScreenshot(c.engine, path))
                                        return Result::Fail("no picture to save: the game runs headless");
                                    return Result::Again(); // written once the next frame is drawn
                                }
                                if (FailedScreenshots(c.engine) > *failedBefore)
                                    return Result::Fail("the picture could not be saved to '" + path +
                                                        "' (see the error log)");
                                return Result::Next();
                            },
                            [](Engine&, const ScriptStep& s) -> std::string {
                                return s.args[0].empty() ? "screenshot needs a file name" : "";
                            }});
}
