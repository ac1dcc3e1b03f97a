#include "app/Presentation.h"

#include "platform/audio/AudioSystem.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

bool SetUpPresentation(Engine& engine, const PresentationOptions& options) {
    // Input gathers first in every frame, before anything reads it.
    engine.InstallSystem(std::make_unique<Input>(options.windowed ? Input::Devices::Sdl : Input::Devices::None));
    auto renderer = std::make_unique<Renderer>();
    bool windowed = false;
    if (options.windowed) {
        RendererOptions r;
        r.windowed = true;
        r.width = options.width;
        r.height = options.height;
        r.vsync = options.vsync;
        windowed = renderer->Open(r);
    }
    renderer->buildHeadlessFrames = false; // a headless run shows nothing: draw nothing
    engine.InstallSystem(std::move(renderer));
    AudioSystem::SetDefaultBackend(windowed ? AudioBackendKind::OpenAL : AudioBackendKind::Null);
    // Arrows steer the bike; they move the interface focus only where a menu asks for it.
    UiSystem::Get().navigationEnabled = false;
    return windowed;
}

bool PlayerQuit(Engine& engine) {
    Renderer* r = engine.FindSystem<Renderer>();
    Input* in = engine.FindSystem<Input>();
    return (r && r->CloseRequested()) || (in && in->QuitRequested());
}

bool TakeScreenshot(Engine& engine, const std::string& path) { return Renderer::Of(engine).SaveScreenshot(path); }

void RegisterPresentationSteps(ScriptRunner& runner) {
    using Result = ScriptRunner::StepResult;
    using Context = ScriptRunner::Context;
    runner.RegisterCommand("click", {1, 1, "click OBJECT-PATH", [](Context& c) {
                                         GameObject* o = ScriptRunner::FindByPath(c.engine, c.step.args[0]);
                                         if (!o) return Result::Fail("no object at '" + c.step.args[0] + "'");
                                         if (!UiSystem::Get().Click(o))
                                             return Result::Fail("'" + c.step.args[0] + "' cannot be clicked (see the error log)");
                                         return Result::Next();
                                     }});
    runner.RegisterCommand("key", {2, 2, "key down|up|tap KEY", [](Context& c) {
                                       const std::string& how = c.step.args[0];
                                       Key key = Keys::FromName(c.step.args[1]);
                                       if (key == Key::None) return Result::Fail("no key named '" + c.step.args[1] + "'");
                                       Input& in = Input::Get();
                                       if (how == "down") in.InjectKey(key, true);
                                       else if (how == "up") in.InjectKey(key, false);
                                       else if (how == "tap") in.TapKey(key);
                                       else return Result::Fail("key down, key up or key tap");
                                       return Result::Next();
                                   }});
    runner.RegisterCommand("hold", {2, 2, "hold KEY SECONDS", [](Context& c) {
                                        Key key = Keys::FromName(c.step.args[0]);
                                        if (key == Key::None) return Result::Fail("no key named '" + c.step.args[0] + "'");
                                        float seconds = 0;
                                        try {
                                            seconds = std::stof(c.step.args[1]);
                                        } catch (...) {
                                            return Result::Fail("seconds must be a number");
                                        }
                                        if (!(seconds >= 0) || !std::isfinite(seconds)) return Result::Fail("seconds must be 0 or more");
                                        if (c.frameCounter == 0) Input::Get().HoldKey(key, seconds);
                                        // The step lasts as long as the key is held.
                                        return c.HasLasted(seconds) ? Result::Next() : Result::Again();
                                    }});
    runner.RegisterCommand("screenshot", {1, 1, "screenshot FILE", [](Context& c) {
                                              if (c.frameCounter == 0) {
                                                  if (!TakeScreenshot(c.engine, c.step.args[0]))
                                                      return Result::Fail("no picture to save: the game runs headless");
                                                  return Result::Again(); // written once the next frame is drawn
                                              }
                                              return Result::Next();
                                          }});
}
