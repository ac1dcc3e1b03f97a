#pragma once
// Runs an automation script against the running game, a little every frame: waits, scene
// loads, saved-state checks and edits, calls of named operations, expectations on objects,
// components' readable properties and logs, and JSON dumps. The presentation layer adds its own steps (click,
// keys, screenshot) through RegisterCommand.

#include "platform/automation/Script.h"

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>

class Engine;
class PreferenceStore;
class GameObject;

class ScriptRunner {
public:
    enum class Status { Running, Done, Failed };

    // What a step handler returns: finished, keep running next frame, or failed with a reason.
    struct StepResult {
        enum class Kind { Next, Again, Fail } kind = Kind::Next;
        std::string reason;
        static StepResult Next() { return {}; }
        static StepResult Again() { return {Kind::Again, {}}; }
        static StepResult Fail(std::string why) { return {Kind::Fail, std::move(why)}; }
    };
    struct Context {
        Engine& engine;
        PreferenceStore& prefs;
        std::ostream& out;
        const ScriptStep& step;
        int& frameCounter; // frames spent on this step so far
        double& stepStart; // unscaled time when this step began
        // True once `seconds` of unscaled time have passed since the step began.
        bool HasLasted(double seconds) const;
    };
    using Handler = std::function<StepResult(Context&)>;
    // Checks a step's arguments before the script starts: empty when they are fine, else why not.
    using Checker = std::function<std::string(Engine& engine, const ScriptStep& step)>;
    struct Command {
        int minArgs = 0;
        int maxArgs = 0; // -1: any number
        std::string usage;
        Handler run;   // runs only once the whole script has passed its checks
        Checker check; // none: the argument count is all there is to check
    };

    ScriptRunner(Engine& engine, PreferenceStore& prefs, std::ostream& out);

    // Reads and checks the whole script; false (with Error()) when it cannot run at all. A
    // script is a regular file of at most MaxFileBytes.
    static constexpr uintmax_t MaxFileBytes = 1 << 20;
    bool LoadFile(const std::string& path);
    bool LoadText(const std::string& text, const std::string& sourceName = "script");

    // Runs steps until one needs another frame; call once per frame before the engine steps.
    Status Advance();
    Status GetStatus() const { return status; }
    // The failed step and the reason, ready to print.
    const std::string& Error() const { return error; }

    void RegisterCommand(const std::string& name, Command command);
    static std::string Usage();

    // The duration of a step that lasts a while (wait, hold): empty when `text` is one, else why not.
    static std::string CheckSeconds(const std::string& text);
    static float Seconds(const std::string& text); // 0 when it is not one

    // An object by path from a scene root ("Canvas/Panel/Button"), active or not; a plain name
    // finds the first object of that name.
    static GameObject* FindByPath(Engine& engine, const std::string& path);

private:
    void RegisterBuiltIns();
    bool Validate();

    Engine& engine;
    PreferenceStore& prefs;
    std::ostream& out;
    std::map<std::string, Command> commands;
    ParsedScript script;
    std::string sourceName;
    size_t current = 0;
    int frameCounter = 0;
    double stepStart = -1;
    Status status = Status::Done;
    std::string error;
};
