/*
 * Loads a line-based automation script, checks it whole, then plays it against the running engine
 * a few steps at a time. Loading parses the text and passes each step through the argument counts
 * and checker of its command, so a bad last line stops the script before its first step acts.
 * Advance then looks up the same command table and runs handlers until one asks for another frame,
 * fails, or the steps run out. Handlers keep no state of their own: a frame count and a start
 * time, reset between steps, carry a step across frames. Commands must be registered before a
 * script using them is loaded.
 */
#include "platform/automation/ScriptRunner.h"

#include "platform/automation/PropertyCheck.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Result = ScriptRunner::StepResult;

// A call argument: quoted text is a string; otherwise true/false, a whole number, a number, or
// a word taken as a string.
Value ToCallArgument(const std::string& s, bool quoted) {
    // Quoting is how a script passes text that would otherwise be converted: "5" in quotes reaches
    // the operation as a string, a bare 5 as an int.
    if (quoted) return s;
    bool b;
    if (ParseScriptBool(s, b)) return b;
    // Whole numbers are tried before floats, so 5 becomes an int and 5.5, which is not whole,
    // falls through to the float.
    int32_t i;
    if (ParseScriptWhole(s, i)) return static_cast<int>(i);
    float f;
    if (ParseScriptNumber(s, f)) return f;
    return s;
}

// Builds the JSON for one object and, by recursion, everything below it. Nothing is filtered by
// activity, so inactive objects appear too and are told apart by the two active flags.
nlohmann::json DumpObject(const GameObject& o) {
    nlohmann::json j;
    j["name"] = o.GetName();
    j["active"] = o.ActiveInHierarchy();
    j["activeSelf"] = o.ActiveSelf();
    j["tag"] = o.tag;
    j["layer"] = o.layer;
    Vector3 p = o.transform.Position();
    j["position"] = {p.x, p.y, p.z};
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : o.Components()) {
        nlohmann::json cj;
        cj["type"] = c->Type().Name();
        cj["enabled"] = c->IsEnabled();
        comps.push_back(cj);
    }
    // Written even when there are none, so a reader always finds an array here, whereas the
    // children key below is left out for an object without children.
    j["components"] = comps;
    nlohmann::json children = nlohmann::json::array();
    for (Transform* t : o.transform.Children())
        children.push_back(DumpObject(*t->gameObject));
    if (!children.empty()) j["children"] = children;
    return j;
}

// The component a step names: at a path, or on the first active object carrying it (`*`). Empty
// when found; `target` stays none when `*` finds no object.
std::string FindTarget(Engine& engine, const std::string& path, const std::string& typeName,
                       Component*& target) {
    // Cleared first, so a caller never sees a stale pointer when the path leads to no object.
    target = nullptr;
    // The `*` search passes over inactive and destroy-pending objects, while a named path also
    // accepts an inactive one. The assignment inside the condition keeps the first match and ends
    // the loop.
    if (path == "*") {
        for (auto& o : engine.Objects())
            if (o->ActiveInHierarchy() && !o->IsDestroyPending())
                if ((target = o->GetComponentByTypeName(typeName))) break;
        // An empty answer here does not promise a target. `call` uses that to try a static
        // operation; expect-value and dump test the pointer themselves.
        return {};
    }
    GameObject* o = ScriptRunner::FindByPath(engine, path);
    if (!o) return "no object at '" + path + "'";
    target = o->GetComponentByTypeName(typeName);
    if (!target) return "'" + path + "' has no " + typeName;
    return {};
}

// Checks only the names and the argument count of a `call`. The object and the argument types are
// left to the run, since the object may not exist until an earlier step has loaded its scene.
std::string CheckCall(const ScriptStep& s) {
    const std::string& typeName = s.args[1];
    const std::string& opName = s.args[2];
    // The first three arguments are path, component and operation: `call Door Lock Open 1 2` has
    // five, so the arity is 2. Validate has already ensured at least three, which keeps this from
    // going negative and the two reads above within range.
    int arity = static_cast<int>(s.args.size()) - 3;
    const TypeInfo* named = TypeInfo::Lookup(typeName);
    if (!named) return "there is no component named " + typeName;
    // The operation may belong to a class derived from the one named.
    for (const TypeInfo* t : TypeInfo::All())
        if (t->IsA(*named) && t->Find(opName, arity)) return {};
    return typeName + " has no operation " + opName + " taking " + std::to_string(arity) + " argument(s)";
}

} // namespace

// The small tolerance absorbs rounding in summed frame times: with a start of 2.0 and a present
// time of 2.4999995, a wait of 0.5 ends now instead of taking one more frame.
bool ScriptRunner::Context::HasLasted(double seconds) const {
    return engine.time.unscaledTime - stepStart + 1e-6 >= seconds;
}

// Keeps references to the engine, the preferences and the stream, so all three must outlive the
// runner. The built-in steps go in first, which lets a later RegisterCommand replace one.
ScriptRunner::ScriptRunner(Engine& e, PreferenceStore& p, std::ostream& o) : engine(e), prefs(p), out(o) {
    RegisterBuiltIns();
}

// Registering a name again replaces the earlier command. Validate looks names up while loading, so
// a step registered after that is reported as unknown.
void ScriptRunner::RegisterCommand(const std::string& name, Command command) {
    commands[name] = std::move(command);
}

bool ScriptRunner::LoadFile(const std::string& path) {
    // Every refusal sets the error and the Failed status together and yields false, so the callers
    // below can return its result directly.
    auto refuse = [&](const std::string& why) {
        error = "cannot read the script file '" + path + "': " + why;
        status = Status::Failed;
        return false;
    };
    std::error_code ec;
    // The kind of file is settled before anything is opened, because opening something like a
    // named pipe could block. The error-code overloads report trouble through `ec` instead of
    // throwing.
    std::filesystem::file_status kind = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(kind)) return refuse("there is no such file");
    if (std::filesystem::is_directory(kind)) return refuse("it is a folder");
    if (!std::filesystem::is_regular_file(kind)) return refuse("it is not a regular file");
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return refuse(ec.message());
    // The limit is 1048576 bytes, shown as 1024 KiB; a file of exactly that size is still
    // accepted.
    if (size > MaxFileBytes)
        return refuse("it is larger than " + std::to_string(MaxFileBytes / 1024) + " KiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("it cannot be opened");
    // Read at most one byte past the limit, in case the file grows meanwhile.
    std::string text(MaxFileBytes + 1, '\0');
    // Asking for one byte more than the limit means a normal file ends early, which sets the end
    // and fail flags. That is why only bad() is tested below, and why the text is cut to the count
    // really read.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return refuse("reading it failed");
    // Reached with 1048577 bytes only if the file grew after its size was taken. It is refused
    // rather than run with its end cut off.
    if (text.size() > MaxFileBytes)
        return refuse("it is larger than " + std::to_string(MaxFileBytes / 1024) + " KiB");
    return LoadText(text, path);
}

// Replaces whatever script was held and rewinds to its first step. Status becomes Running only
// when both parsing and validation succeed; otherwise Advance has nothing to run and just returns
// Failed.
bool ScriptRunner::LoadText(const std::string& text, const std::string& name) {
    sourceName = name;
    script = ParseScript(text, name);
    current = 0;
    frameCounter = 0;
    // A negative start time marks a step that has not begun; Advance fills it in when it first
    // reaches the step.
    stepStart = -1;
    if (!script.Ok()) {
        error = script.error;
        status = Status::Failed;
        return false;
    }
    if (!Validate()) {
        status = Status::Failed;
        return false;
    }
    Log::ClearHistory(); // expect-log looks at what was logged since the script started
    status = Status::Running;
    return true;
}

// Walks the steps in order and stops at the first fault, leaving the message in `error`. It runs
// no handler, so a rejected script has changed nothing in the engine through its steps.
bool ScriptRunner::Validate() {
    for (const ScriptStep& s : script.steps) {
        // Prefixes a message with source, line and step text, for example `script:3: wait x`, and
        // puts the reason on an indented second line. Advance uses the same layout for run-time
        // failures.
        auto where = [&] { return sourceName + ":" + std::to_string(s.line) + ": " + s.text + "\n  "; };
        auto it = commands.find(s.command);
        if (it == commands.end()) {
            error = where() + "unknown step '" + s.command + "'";
            return false;
        }
        const Command& c = it->second;
        int n = static_cast<int>(s.args.size());
        // The count is tested before the checker is called, so checkers and handlers may index
        // arguments up to minArgs without looking. A negative maxArgs, as `call` has, lifts the
        // upper bound.
        if (n < c.minArgs || (c.maxArgs >= 0 && n > c.maxArgs)) {
            error = where() + "usage: " + c.usage;
            return false;
        }
        std::string bad = c.check ? c.check(engine, s) : std::string();
        if (!bad.empty()) {
            error = where() + bad;
            return false;
        }
    }
    return true;
}

// Zero passes and gives a step that need not last; negative values and text that is no number are
// refused.
std::string ScriptRunner::CheckSeconds(const std::string& text) {
    float seconds = 0;
    if (!ParseScriptNumber(text, seconds) || seconds < 0)
        return "seconds must be a number of 0 or more, got " + text;
    return {};
}

// Parses the text anew at each call. The fallback to 0 matters only to callers that have not put
// the text through CheckSeconds first.
float ScriptRunner::Seconds(const std::string& text) {
    float seconds = 0;
    return ParseScriptNumber(text, seconds) && seconds >= 0 ? seconds : 0.f;
}

ScriptRunner::Status ScriptRunner::Advance() {
    // Done and Failed are final until the next load, so further calls change nothing.
    if (status != Status::Running) return status;
    // Finished steps follow one another within a single call, so several expectations can run in
    // the same frame. An empty script skips the loop and is Done at once.
    while (current < script.steps.size()) {
        const ScriptStep& step = script.steps[current];
        if (stepStart < 0) stepStart = engine.time.unscaledTime;
        // The counter and the start time are passed by reference, so a handler sees the runner's
        // own values and could change them.
        Context ctx{engine, prefs, out, step, frameCounter, stepStart};
        Result r = Result::Fail("unknown step");
        auto it = commands.find(step.command);
        if (it != commands.end()) {
            // An exception derived from std::exception becomes an ordinary failure of this step,
            // with its line and text, instead of leaving the frame loop.
            try {
                r = it->second.run(ctx);
            } catch (const std::exception& e) {
                r = Result::Fail(std::string("the step failed: ") + e.what());
            }
        }
        // The step stays current and is called again on the next Advance. Counting here means a
        // handler sees 0 on its first call and 1 on its second.
        if (r.kind == Result::Kind::Again) {
            ++frameCounter;
            return status;
        }
        if (r.kind == Result::Kind::Fail) {
            error = sourceName + ":" + std::to_string(step.line) + ": " + step.text + "\n  " + r.reason;
            status = Status::Failed;
            return status;
        }
        // Moving on must reset both values; otherwise the next wait would measure from this step's
        // start and the next load-scene would take itself for already begun.
        ++current;
        frameCounter = 0;
        stepStart = -1;
    }
    status = Status::Done;
    return status;
}

// Splits at the first slash: "Canvas/Panel/Button" looks for a root named Canvas and asks its
// transform for "Panel/Button". Returns null when nothing matches.
GameObject* ScriptRunner::FindByPath(Engine& engine, const std::string& path) {
    size_t slash = path.find('/');
    if (slash == std::string::npos) {
        for (auto& o : engine.Objects())
            if (!o->IsDestroyPending() && o->GetName() == path) return o.get();
        return nullptr;
    }
    std::string head = path.substr(0, slash);
    for (GameObject* root : engine.RootObjects()) {
        // When several roots share the name, each is tried until one has the rest of the path.
        if (root->IsDestroyPending() || root->GetName() != head) continue;
        if (Transform* t = root->transform.Find(path.substr(slash + 1))) return t->gameObject;
    }
    return nullptr;
}

std::string ScriptRunner::Usage() {
    return R"(Automation steps (one per line, # starts a comment, "quoted words" may hold spaces;
the whole script is checked before its first step runs):
  wait SECONDS                       let SECONDS of game time pass (simulated when headless,
                                     real in a window)
  frames N                           let N frames pass
  load-scene NAME                    load a scene; the next step runs once it is there
  set-pref KEY int|float|string VALUE
  expect-pref KEY OP VALUE           OP is one of == != < <= > >=
  expect-pref KEY absent
  delete-prefs                       delete every saved key
  call OBJECT-PATH COMPONENT OPERATION [ARGS]   OBJECT-PATH * = first active object with
                                     COMPONENT; a static operation needs no object
  expect-active OBJECT-PATH true|false
  expect-value OBJECT-PATH COMPONENT PROPERTY OP VALUE   compare a component's readable
                                     property (OP as for expect-pref)
  expect-log plain|error "TEXT"      the log since the script started contains TEXT
  dump prefs|scene                   print saved keys or the scene as one JSON line
  dump component OBJECT-PATH COMPONENT   print a component's readable properties as one
                                     JSON line
)";
}

void ScriptRunner::RegisterBuiltIns() {
    // `wait 0` finishes in the frame it starts, since no elapsed time is already enough.
    RegisterCommand(
        "wait",
        {1, 1, "wait SECONDS",
         [](Context& c) { return c.HasLasted(Seconds(c.step.args[0])) ? Result::Next() : Result::Again(); },
         [](Engine&, const ScriptStep& s) { return CheckSeconds(s.args[0]); }});
    RegisterCommand("frames", {1, 1, "frames N",
                               [](Context& c) {
                                   int32_t n = 0;
                                   ParseScriptWhole(c.step.args[0], n);
                                   // With `frames 2` the handler sees 0 and 1 and asks for more,
                                   // then sees 2 and finishes, so two frames have passed. `frames
                                   // 0` lets the next step run in the same frame.
                                   return c.frameCounter >= n ? Result::Next() : Result::Again();
                               },
                               [](Engine&, const ScriptStep& s) -> std::string {
                                   int32_t n;
                                   if (!ParseScriptWhole(s.args[0], n) || n < 0)
                                       return "frames must be a whole number of 0 or more, got " + s.args[0];
                                   return {};
                               }});
    RegisterCommand("load-scene", {1, 1, "load-scene NAME",
                                   [](Context& c) {
                                       const std::string& name = c.step.args[0];
                                       // The counter separates the two visits: the first requests
                                       // the scene and gives up the frame, so the engine can step,
                                       // and the second only moves on. Without the test the scene
                                       // would be requested again each frame.
                                       if (c.frameCounter == 0) {
                                           if (!c.engine.HasScene(name))
                                               return Result::Fail("no scene named '" + name + "'");
                                           c.engine.LoadScene(name);
                                           return Result::Again();
                                       }
                                       return Result::Next();
                                   },
                                   [](Engine& engine, const ScriptStep& s) -> std::string {
                                       if (engine.HasScene(s.args[0])) return {};
                                       // Each name is added with a leading space, so the message
                                       // reads like `scenes: Menu Ride`.
                                       std::string known;
                                       for (int i = 0; i < engine.SceneCount(); ++i)
                                           known.append(" ").append(engine.SceneNameAt(i));
                                       return "no scene named '" + s.args[0] + "'; scenes:" + known;
                                   }});
    RegisterCommand("set-pref", {3, 3, "set-pref KEY int|float|string VALUE",
                                 [](Context& c) {
                                     const auto& a = c.step.args;
                                     int32_t i = 0;
                                     float f = 0;
                                     // Each branch joins the type word with a successful parse, so
                                     // a value that does not fit its type drops to the failure and
                                     // nothing is stored.
                                     if (a[1] == "int" && ParseScriptWhole(a[2], i))
                                         c.prefs.SetInt(a[0], i);
                                     else if (a[1] == "float" && ParseScriptNumber(a[2], f))
                                         c.prefs.SetFloat(a[0], f);
                                     else if (a[1] == "string")
                                         c.prefs.SetString(a[0], a[2]);
                                     else
                                         return Result::Fail("not a " + a[1] + ": " + a[2]);
                                     return Result::Next();
                                 },
                                 [](Engine&, const ScriptStep& s) -> std::string {
                                     const std::string& type = s.args[1];
                                     int32_t i;
                                     float f;
                                     // The type word is judged last: an unknown one matches
                                     // neither numeric test and so gets its own message instead of
                                     // a complaint about the value.
                                     if (type == "int" && !ParseScriptWhole(s.args[2], i))
                                         return "not a 32-bit whole number: " + s.args[2];
                                     if (type == "float" && !ParseScriptNumber(s.args[2], f))
                                         return "not a number: " + s.args[2];
                                     if (type != "int" && type != "float" && type != "string")
                                         return "type must be int, float or string";
                                     return {};
                                 }});
    RegisterCommand("delete-prefs", {0, 0, "delete-prefs",
                                     [](Context& c) {
                                         c.prefs.DeleteAll();
                                         return Result::Next();
                                     },
                                     nullptr});
    RegisterCommand("expect-pref",
                    {2, 3, "expect-pref KEY OP VALUE | expect-pref KEY absent",
                     [](Context& c) {
                         const auto& a = c.step.args;
                         const std::string& key = a[0];
                         // Handled before a[2] is read, because the checker allows this form with
                         // only two arguments.
                         if (a[1] == "absent") {
                             if (c.prefs.HasKey(key)) return Result::Fail("'" + key + "' is present");
                             return Result::Next();
                         }
                         if (!c.prefs.HasKey(key)) return Result::Fail("'" + key + "' is absent");
                         const std::string& op = a[1];
                         const std::string& want = a[2];
                         // The stored type, not the look of the script's text, decides how the
                         // wanted value is read. If `score` holds the int 7, `expect-pref score <
                         // 5` fails with "'score' is 7, expected < 5", while a wanted 5.5 is
                         // refused as not an int.
                         for (const auto& e : c.prefs.Entries()) {
                             if (e.key != key) continue;
                             bool ok = false;
                             std::string have;
                             if (auto* i = std::get_if<int32_t>(&e.value)) {
                                 int32_t w;
                                 if (!ParseScriptWhole(want, w))
                                     return Result::Fail("'" + key + "' is an int; " + want + " is not");
                                 ok = ScriptCompare(*i, op, w);
                                 have = std::to_string(*i);
                             } else if (auto* f = std::get_if<float>(&e.value)) {
                                 float w;
                                 if (!ParseScriptNumber(want, w))
                                     return Result::Fail("'" + key + "' is a float; " + want + " is not");
                                 ok = ScriptCompare(*f, op, w);
                                 have = Log::Concat(*f);
                             } else {
                                 const auto& s = std::get<std::string>(e.value);
                                 ok = ScriptCompare(s, op, want);
                                 have = "\"" + s + "\"";
                             }
                             if (!ok)
                                 return Result::Fail("'" + key + "' is " + have + ", expected " + op + " " +
                                                     want);
                             return Result::Next();
                         }
                         return Result::Fail("'" + key + "' is absent");
                     },
                     [](Engine&, const ScriptStep& s) -> std::string {
                         // The count range alone would let through two arguments without `absent`,
                         // or three with an unknown operator; this ties each count to its form.
                         size_t n = s.args.size();
                         if ((n == 2 && s.args[1] == "absent") || (n == 3 && IsScriptComparison(s.args[1])))
                             return {};
                         return "usage: expect-pref KEY OP VALUE | expect-pref KEY absent";
                     }});
    RegisterCommand("call",
                    {3, -1, "call OBJECT-PATH COMPONENT OPERATION [ARGS]",
                     [](Context& c) {
                         const auto& a = c.step.args;
                         const std::string& path = a[0];
                         const std::string& typeName = a[1];
                         const std::string& opName = a[2];
                         std::vector<Value> args;
                         // `quoted` runs parallel to the step's arguments, so the same index
                         // serves both, starting after path, component and operation.
                         for (size_t i = 3; i < a.size(); ++i)
                             args.push_back(ToCallArgument(a[i], c.step.quoted[i]));
                         Component* target = nullptr;
                         std::string missing = FindTarget(c.engine, path, typeName, target);
                         // A named path must lead to an object with the component, even for a
                         // static operation; only `*` gets past this point without a target.
                         if (!missing.empty()) return Result::Fail(missing);
                         // Without an instance, the class's own table: its static operations need none.
                         const TypeInfo* type = target ? &target->Type() : TypeInfo::Lookup(typeName);
                         if (!type) return Result::Fail("there is no component named " + typeName);
                         // The table comes from the target's actual type, so an operation of a
                         // derived class is found when the step names its base. The count takes
                         // part in the lookup, so it must match as well.
                         const NamedOperation* op = type->Find(opName, static_cast<int>(args.size()));
                         if (!op && target)
                             return Result::Fail(typeName + " has no operation " + opName + " taking " +
                                                 std::to_string(args.size()) + " argument(s)");
                         // Without a target only a static operation can go on; an instance
                         // operation would have nothing to act on.
                         if (!op || (!target && !op->isStatic))
                             return Result::Fail("no active object carries " + typeName);
                         // Starts false and is set only if the operation's call returns, so a call
                         // cut short is not taken for a success.
                         bool ok = false;
                         GuardCallback(target, opName.c_str(), [&] { ok = op->call(target, args); });
                         return ok ? Result::Next()
                                   : Result::Fail("the arguments do not fit " + typeName + "." + opName);
                     },
                     [](Engine&, const ScriptStep& s) { return CheckCall(s); }});
    RegisterCommand("expect-active",
                    {2, 2, "expect-active OBJECT-PATH true|false",
                     [](Context& c) {
                         // FindByPath also returns inactive objects, which is what lets a `false`
                         // expectation pass. An object that is not there fails with either word.
                         GameObject* o = FindByPath(c.engine, c.step.args[0]);
                         if (!o) return Result::Fail("no object at '" + c.step.args[0] + "'");
                         bool want = c.step.args[1] == "true";
                         if (o->ActiveInHierarchy() != want)
                             return Result::Fail("'" + c.step.args[0] + "' is " +
                                                 (o->ActiveInHierarchy() ? "active" : "inactive"));
                         return Result::Next();
                     },
                     [](Engine&, const ScriptStep& s) -> std::string {
                         bool b;
                         return ParseScriptBool(s.args[1], b) ? "" : "expected true or false";
                     }});
    RegisterCommand(
        "expect-log",
        {2, 2, "expect-log plain|error \"TEXT\"",
         [](Context& c) {
             // Any word but `plain` would select the error channel; the checker has already
             // limited it to the two.
             Log::Channel ch = c.step.args[0] == "plain" ? Log::Channel::Plain : Log::Channel::Error;
             if (Log::HistoryContains(ch, c.step.args[1])) return Result::Next();
             return Result::Fail("the " + c.step.args[0] + " log has no line containing \"" + c.step.args[1] +
                                 "\"");
         },
         [](Engine&, const ScriptStep& s) -> std::string {
             return s.args[0] == "plain" || s.args[0] == "error" ? "" : "log must be plain or error";
         }});
    RegisterCommand("expect-value",
                    {5, 5, "expect-value OBJECT-PATH COMPONENT PROPERTY OP VALUE",
                     [](Context& c) {
                         const auto& a = c.step.args;
                         Component* target = nullptr;
                         std::string missing = FindTarget(c.engine, a[0], a[1], target);
                         if (!missing.empty()) return Result::Fail(missing);
                         // FindTarget reports no fault when `*` matches nothing, so the pointer
                         // needs its own test before it is dereferenced.
                         if (!target) return Result::Fail("no active object carries " + a[1]);
                         std::string differs = PropertyCheck::Expect(*target, a[2], a[3], a[4]);
                         return differs.empty() ? Result::Next() : Result::Fail(differs);
                     },
                     [](Engine&, const ScriptStep& s) {
                         // The path is left out of the early check, as the object may come into
                         // being only while the script runs.
                         return PropertyCheck::CheckExpectation(s.args[1], s.args[2], s.args[3], s.args[4]);
                     }});
    RegisterCommand("dump",
                    {1, 3, "dump prefs|scene | dump component OBJECT-PATH COMPONENT",
                     [](Context& c) {
                         const auto& a = c.step.args;
                         nlohmann::json j;
                         if (a[0] == "component") {
                             Component* target = nullptr;
                             std::string missing = FindTarget(c.engine, a[1], a[2], target);
                             if (!missing.empty()) return Result::Fail(missing);
                             if (!target) return Result::Fail("no active object carries " + a[2]);
                             c.out << PropertyCheck::Dump(*target) << "\n";
                             c.out.flush();
                             return Result::Next();
                         }
                         if (a[0] == "prefs") {
                             // Made an object up front, so an empty store prints {} instead of
                             // null.
                             j = nlohmann::json::object();
                             for (const auto& e : c.prefs.Entries()) {
                                 nlohmann::json v;
                                 v["type"] = PreferenceStore::TypeName(e.Type());
                                 // Stores the value in its own JSON form, so numbers stay numbers;
                                 // the type beside it still tells an int from a float.
                                 std::visit([&](const auto& x) { v["value"] = x; }, e.value);
                                 j[e.key] = v;
                             }
                         } else {
                             j["scene"] = c.engine.ActiveScene().name;
                             j["objects"] = nlohmann::json::array();
                             for (GameObject* root : c.engine.RootObjects())
                                 if (!root->IsDestroyPending()) j["objects"].push_back(DumpObject(*root));
                         }
                         // An indent of -1 keeps the JSON on one line, and the replace handler
                         // swaps invalid UTF-8 for a substitute character where the default would
                         // throw and fail the step.
                         c.out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
                         // Pushes the line out now, so a program reading the output gets it while
                         // the script is still running.
                         c.out.flush();
                         return Result::Next();
                     },
                     [](Engine&, const ScriptStep& s) -> std::string {
                         const auto& a = s.args;
                         // Two arguments fit the 1 to 3 range but no form of `dump`, so they end
                         // at the usage text. The handler relies on this when it reads a[1] and
                         // a[2], and when it takes any other word as `scene`.
                         if (a.size() == 1 && (a[0] == "prefs" || a[0] == "scene")) return {};
                         if (a.size() == 3 && a[0] == "component")
                             return TypeInfo::Lookup(a[2]) ? "" : "there is no component named " + a[2];
                         return "usage: dump prefs | dump scene | dump component OBJECT-PATH COMPONENT";
                     }});
}
