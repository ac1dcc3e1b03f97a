/*
 * Runs automation scripts against a small real engine and an in-memory preference store, from
 * splitting a line into words to the JSON that dumps print. A script passes two gates: loading
 * refuses the whole text if one line is bad, and running then advances the steps between engine
 * frames until one fails or the script ends. The fixture's Run helper drives both, and tests read
 * the final status together with the error text. Preferences, scene and counter live as long as
 * one test, so a later script in the same test sees what earlier ones left behind.
 */
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Carries one property of each kind the scripts compare or dump: whole number, text, float, flag,
// enum and vector. The starting values matter, since several tests compare against them without
// setting them first.
struct Counter : Component {
    PR_COMPONENT(Counter, Component)
public:
    enum class Gear { First, Second, Third };
    int total = 0;
    std::string label;
    float level = 0.25f;
    bool on = true;
    Gear gear = Gear::Second;
    Vector3 where{1, 2, 3};
    // Being static, this count outlives a single test, and the call test expects exactly 1.
    // Another script that calls Reset in the same process would upset that check.
    static inline int resets = 0;
    void Add(int n) { total += n; }
    // Takes a text, a flag and a number so that one script line exercises three argument
    // conversions. The scale loses its fraction, so "a b", true and 2.0 give "a b!2".
    void Label(const std::string& s, bool loud, float scale) {
        label = s + (loud ? "!" : "") + std::to_string(int(scale));
    }
    static void Reset() { ++resets; }
};
// The order of the properties is visible: component dumps and the error for an unknown property
// name both list them as they are declared here.
PR_DESCRIBE(Counter) {
    type.Operation("Add", &Counter::Add);
    type.Operation("Label", &Counter::Label);
    type.StaticOperation("Reset", &Counter::Reset);
    type.Property("total", &Counter::total);
    type.Property("label", &Counter::label);
    type.Property("level", &Counter::level);
    type.Property("on", &Counter::on);
    // The names must follow the order of the enum's values, because scripts may compare by name or
    // by number: Second and 1 have to mean the same gear.
    type.Property("gear", &Counter::gear, {"First", "Second", "Third"});
    type.Property("where", &Counter::where);
}

// A class no test ever makes an instance of.
struct Tally : Component {
    // Its static operation can still be called, while its instance operation and its property pass
    // the load check, as the class is known, and then fail at run time for want of an object.
    PR_COMPONENT(Tally, Component)
public:
    static inline int bumps = 0;
    static void Bump(int n) { bumps += n; }
    void Poke() {}
    int pokes = 0;
};
PR_DESCRIBE(Tally) {
    type.StaticOperation("Bump", &Tally::Bump);
    type.Operation("Poke", &Tally::Poke);
    type.Property("pokes", &Tally::pokes);
}

// The runner is built from the engine, the store and the output stream, so those members must stay
// declared above it: members are constructed in order of declaration and destroyed in reverse.
struct ScriptFixture : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    std::ostringstream out;
    ScriptRunner runner{engine, *prefs, out};
    // Set while scene One is being built, and not owned here. Tests use it to look at the
    // component directly, past the script.
    Counter* counter = nullptr;

    ScriptFixture() {
        // The function only describes the scene; nothing exists, and the counter is still null,
        // until the scene is loaded at the end of the constructor.
        engine.RegisterScene("One", [this] {
            GameObject* root = GameObject::Create("Root");
            GameObject* child = GameObject::Create("Child", &root->transform);
            counter = child->AddComponent<Counter>();
            // Gives the scripts an object that exists but is inactive, so a false answer can be
            // told from a missing object.
            GameObject::Create("Hidden", &root->transform)->SetActive(false);
        });
        engine.RegisterScene("Two", [] { GameObject::Create("Other"); });
        engine.LoadSceneNow("One");
    }
    // Runs the script to its end (or 10000 frames); returns the final status.
    ScriptRunner::Status Run(const std::string& text) {
        // A refused script ends here without a single frame, and its status is Failed just like
        // that of a step that failed later. Tests that care which of the two happened call
        // LoadText themselves.
        if (!runner.LoadText(text, "test")) return runner.GetStatus();
        for (int i = 0; i < 10000; ++i) {
            // The script advances before the engine steps, and a finished script returns without a
            // further frame. That is why a script of "frames 5" leaves the frame count at exactly
            // 5.
            auto s = runner.Advance();
            if (s != ScriptRunner::Status::Running) return s;
            engine.Step(1.f / 60);
        }
        // Reached only when the frame limit runs out, about 167 s of script time, so a script that
        // hangs fails the test's comparison instead of blocking the run.
        return runner.GetStatus();
    }
};

TEST(ScriptParsing, WordsQuotesAndComments) {
    auto words = SplitScriptLine(R"(expect-log plain "two words \"q\"" tail # comment)");
    ASSERT_TRUE(words);
    // The quoted part is one word and the comment is dropped, which leaves expect-log, plain, the
    // quoted text and tail.
    ASSERT_EQ(words->size(), 4u);
    EXPECT_EQ((*words)[2].first, "two words \"q\"");
    // The second half of each pair tells whether the word was quoted.
    EXPECT_TRUE((*words)[2].second);
    EXPECT_FALSE(SplitScriptLine("say \"unclosed"));
    ParsedScript p = ParseScript("\n# only a comment\nframes 3\n", "x");
    ASSERT_EQ(p.steps.size(), 1u);
    // The blank line and the comment make no step but are still counted, so errors point at the
    // line as an editor shows it.
    EXPECT_EQ(p.steps[0].line, 3);
}

TEST_F(ScriptFixture, LinesThatDoNotParseAreRefusedBeforeAnythingRuns) {
    // The later entries are well-formed but do not fit the classes or scenes: unknown names, a
    // vector with two parts, an ordering asked of a flag, a text or an enum name. Among the
    // numbers, 99999999999 is beyond a 32-bit int and 1e39 beyond the largest float, about 3.4e38.
    const char* bad[] = {"jump 3",
                         "frames -1",
                         "frames many",
                         "wait soon",
                         "set-pref K int 1.5",
                         "set-pref K int 99999999999",
                         "set-pref K bytes 1",
                         "expect-pref K ~ 3",
                         "expect-pref K",
                         "expect-active Root maybe",
                         "expect-log loud \"x\"",
                         "dump everything",
                         "call Root",
                         "say \"unclosed",
                         "wait nan",
                         "wait inf",
                         "wait -1",
                         "set-pref K float 1e39",
                         "load-scene Moon",
                         "call * Nobody Add 1",
                         "call * Counter Fly",
                         "expect-value * Counter nothing == 1",
                         "expect-value * Nobody total == 1",
                         "expect-value * Counter total ~ 1",
                         "expect-value * Counter total == many",
                         "expect-value * Counter total == 1 2",
                         "expect-value * Counter on < true",
                         "expect-value * Counter on == 1",
                         "expect-value * Counter label > a",
                         "expect-value * Counter gear == Fifth",
                         "expect-value * Counter gear < Third",
                         "expect-value * Counter where == 1,2",
                         "expect-value * Counter where > 1,2,3",
                         "expect-value * Counter where.w == 1",
                         "expect-value * Counter total.x == 1",
                         "dump component * Nobody",
                         "dump component *",
                         "dump prefs Root"};
    for (const char* line : bad) {
        std::string text = std::string("set-pref Before int 1\n") + line + "\n";
        EXPECT_FALSE(runner.LoadText(text, "test")) << line;
        EXPECT_NE(runner.Error().find("test:2:"), std::string::npos) << runner.Error();
        EXPECT_FALSE(prefs->HasKey("Before")) << "nothing runs when a line is bad";
    }
}

TEST_F(ScriptFixture, ScriptFilesMustBeSmallRegularFiles) {
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pr-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::path big = dir / "big.script";
    // The newline makes the file one byte larger than the limit. As it is all one comment, its
    // content would be acceptable, so size is the only ground for refusing it.
    std::ofstream(big) << std::string(ScriptRunner::MaxFileBytes, '#') << "\n";
    std::filesystem::path marked = dir / "marked.script";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the runner opens the file.
    std::ofstream(marked) << "\xEF\xBB\xBF"
                          << "set-pref Marked int 1\n";
    struct Case {
        std::string path;
        const char* reason; // none: the script loads
    };
    // The device /dev/zero has no end, so it has to be turned down by its kind; reading it to find
    // its size would not finish.
    for (const Case& c : {Case{dir.string(), "it is a folder"}, Case{"/dev/zero", "not a regular file"},
                          Case{(dir / "missing").string(), "no such file"},
                          Case{big.string(), "larger than 1024 KiB"}, Case{marked.string(), nullptr}}) {
        bool loaded = runner.LoadFile(c.path);
        EXPECT_EQ(loaded, c.reason == nullptr) << c.path << ": " << runner.Error();
        if (c.reason) {
            EXPECT_NE(runner.Error().find(c.reason), std::string::npos) << runner.Error();
        }
    }
    // The marked file was loaded but not run. The same runner takes a new script in its place and
    // runs it to the end.
    EXPECT_EQ(Run("set-pref Marked int 1\n"), ScriptRunner::Status::Done);
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptFixture, ALeadingByteOrderMarkAndTinyNumbersAreFine) {
    // 1e-40 lies below the smallest normal float, about 1.2e-38, yet a float can still hold it
    // with less precision. It must be neither refused as out of range nor flattened to zero, hence
    // the two bounds around it.
    EXPECT_EQ(Run("\xEF\xBB\xBF"
                  "wait 1e-40\nset-pref Tiny float 1e-40\nset-pref Plus float +0.5\n"
                  "expect-pref Tiny > 0\nexpect-pref Tiny < 1e-39\nexpect-pref Plus == 0.5\n"),
              ScriptRunner::Status::Done)
        << runner.Error();
    EXPECT_FALSE(runner.LoadText("\xEF\xBB\xBF\xEF\xBB\xBF"
                                 "frames 1\n",
                                 "test"))
        << "only one mark is skipped";
}

TEST_F(ScriptFixture, StaticOperationsNeedNoInstance) {
    EXPECT_EQ(Run("call * Tally Bump 2\n"), ScriptRunner::Status::Done) << runner.Error();
    EXPECT_EQ(Tally::bumps, 2);
    // Poke is a known operation, so the line loads; the failure comes when the step looks for an
    // object to call it on.
    EXPECT_EQ(Run("call * Tally Poke\n"), ScriptRunner::Status::Failed);
    EXPECT_NE(runner.Error().find("no active object carries Tally"), std::string::npos) << runner.Error();
}

TEST_F(ScriptFixture, WaitsAndFramesLetTimePass) {
    EXPECT_EQ(Run("frames 5\n"), ScriptRunner::Status::Done);
    EXPECT_EQ(engine.time.frameCount, 5);
    EXPECT_EQ(Run("wait 0.5\n"), ScriptRunner::Status::Done);
    // The wait adds to the five frames already run: 5 / 60 + 0.5 is about 0.583 s. One frame of
    // slack is allowed because a wait can only end on a frame.
    EXPECT_NEAR(engine.time.unscaledTime, 5.0 / 60 + 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(ScriptFixture, PreferenceStepsSetCompareAndDelete) {
    EXPECT_EQ(Run("set-pref Coins int 40\nset-pref Vol float 0.5\nset-pref Name string \"Red Bike\"\n"
                  "expect-pref Coins >= 40\nexpect-pref Coins != 41\nexpect-pref Vol < 0.75\n"
                  "expect-pref Name == \"Red Bike\"\nexpect-pref Nothing absent\n"),
              ScriptRunner::Status::Done)
        << runner.Error();
    // The store still holds the 40 written by the script before, and 40 is not greater than
    // itself.
    EXPECT_EQ(Run("expect-pref Coins > 40\n"), ScriptRunner::Status::Failed);
    EXPECT_NE(runner.Error().find("'Coins' is 40, expected > 40"), std::string::npos) << runner.Error();
    // A missing key fails the comparison outright; absent is the way to ask for it.
    EXPECT_EQ(Run("expect-pref Missing == 1\n"), ScriptRunner::Status::Failed);
    EXPECT_EQ(Run("expect-pref Coins absent\n"), ScriptRunner::Status::Failed);
    EXPECT_EQ(Run("delete-prefs\nexpect-pref Coins absent\n"), ScriptRunner::Status::Done);
}

TEST_F(ScriptFixture, CallsNamedOperationsWithTypedArguments) {
    EXPECT_EQ(Run("call Root/Child Counter Add 3\ncall * Counter Add 4\n"
                  "call Root/Child Counter Label \"a b\" true 2.0\ncall * Counter Reset\n"),
              ScriptRunner::Status::Done)
        << runner.Error();
    // The path and the star lead to the same component, the only Counter in the scene, so 3 and 4
    // add up.
    EXPECT_EQ(counter->total, 7);
    EXPECT_EQ(counter->label, "a b!2");
    EXPECT_EQ(Counter::resets, 1);
    struct Case {
        const char* line;
        const char* reason;
    };
    // Fly and Nobody are already refused when the line is loaded, but Run reports every case as
    // Failed, so the error text is what tells them apart. An operation is looked up by its name
    // and the number of its arguments.
    for (Case c : {Case{"call Nowhere Counter Add 1", "no object at 'Nowhere'"},
                   Case{"call Root Counter Add 1", "'Root' has no Counter"},
                   Case{"call * Counter Fly", "has no operation Fly taking 0"},
                   Case{"call * Counter Add many", "do not fit"},
                   Case{"call * Nobody Add 1", "there is no component named Nobody"}}) {
        EXPECT_EQ(Run(c.line), ScriptRunner::Status::Failed) << c.line;
        EXPECT_NE(runner.Error().find(c.reason), std::string::npos) << runner.Error();
    }
}

TEST_F(ScriptFixture, ExpectValueComparesReadableProperties) {
    counter->total = 7;
    counter->label = "Red Bike";
    // Numbers compare across kinds, so the whole number 7 is less than 7.5. An enum allows an
    // ordering only against a number: "gear < 2" is fine, while "gear < Third" is refused at load.
    // A vector compares whole for equality, or by one part with any of the operators.
    EXPECT_EQ(Run("expect-value Root/Child Counter total == 7\nexpect-value * Counter total >= 7\n"
                  "expect-value * Counter total < 7.5\nexpect-value * Counter total != 8\n"
                  "expect-value * Counter level > 0.2\nexpect-value * Counter level == 0.25\n"
                  "expect-value * Counter on == true\nexpect-value * Counter on != false\n"
                  "expect-value * Counter label == \"Red Bike\"\nexpect-value * Counter label != red\n"
                  "expect-value * Counter gear == Second\nexpect-value * Counter gear != Third\n"
                  "expect-value * Counter gear == 1\nexpect-value * Counter gear < 2\n"
                  "expect-value * Counter where == 1,2,3\nexpect-value * Counter where.y > 1.5\n"
                  "expect-value * Counter where.z <= 3\n"),
              ScriptRunner::Status::Done)
        << runner.Error();
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each message quotes the value as found and then the operator and operand as written. An enum
    // shows both its name and its number, because the script could have used either.
    for (Case c :
         {Case{"expect-value * Counter total > 7", "'Counter.total' is 7, expected > 7"},
          Case{"expect-value * Counter level != 0.25", "'Counter.level' is 0.25, expected != 0.25"},
          Case{"expect-value * Counter label == red", "'Counter.label' is \"Red Bike\", expected == red"},
          Case{"expect-value * Counter gear == First", "'Counter.gear' is Second (1), expected == First"},
          Case{"expect-value * Counter where != 1,2,3", "'Counter.where' is (1, 2, 3), expected !="},
          Case{"expect-value * Counter where.x < 1", "'Counter.where.x' is 1, expected < 1"},
          Case{"expect-value Nowhere Counter total == 7", "no object at 'Nowhere'"},
          Case{"expect-value Root Counter total == 7", "'Root' has no Counter"},
          Case{"expect-value * Tally pokes == 0", "no active object carries Tally"},
          Case{"dump component Root Counter", "'Root' has no Counter"}}) {
        EXPECT_EQ(Run(c.line), ScriptRunner::Status::Failed) << c.line;
        EXPECT_NE(runner.Error().find(c.reason), std::string::npos) << runner.Error();
    }
    // Reading a value happens as the step runs.
    EXPECT_EQ(Run("call * Counter Add 2\nexpect-value * Counter total == 9\n"), ScriptRunner::Status::Done)
        << runner.Error();
    // A name that is not there is refused before the script runs, with the names that are.
    EXPECT_FALSE(runner.LoadText("expect-value * Counter totl == 1\n", "test"));
    EXPECT_NE(
        runner.Error().find("Counter has no readable property totl; it has total label level on gear where"),
        std::string::npos)
        << runner.Error();
}

TEST_F(ScriptFixture, SceneLoadsActiveFlagsAndLogs) {
    // The step after load-scene already finds the new scene's object, so the load must be complete
    // before the script moves on. The log check reads a message produced while this script was
    // running.
    EXPECT_EQ(Run("expect-active Root/Child true\nexpect-active Root/Hidden false\n"
                  "load-scene Two\nexpect-active Other true\nexpect-log plain \"scene 'Two' loaded\"\n"),
              ScriptRunner::Status::Done)
        << runner.Error();
    // Scene Two is still loaded from the script before, so the object is found and the step fails
    // on the flag itself.
    EXPECT_EQ(Run("expect-active Other false\n"), ScriptRunner::Status::Failed);
    EXPECT_EQ(Run("load-scene Three\n"), ScriptRunner::Status::Failed);
    EXPECT_EQ(Run("expect-log error \"never said\"\n"), ScriptRunner::Status::Failed);
}

TEST_F(ScriptFixture, DumpsAreOneJsonLineEach) {
    prefs->SetInt("Currency", 12);
    prefs->SetString("Quote", "say \"hi\"");
    counter->label = "say \"hi\"";
    // As a double, 0.1f is about 0.1000000015. The dump has to print the short form that reads
    // back as the same float.
    counter->level = 0.1f;
    EXPECT_EQ(Run("dump prefs\ndump scene\ndump component * Counter\n"), ScriptRunner::Status::Done);
    std::istringstream lines(out.str());
    std::string prefsLine, sceneLine, componentLine;
    std::getline(lines, prefsLine);
    std::getline(lines, sceneLine);
    std::getline(lines, componentLine);
    EXPECT_EQ(prefsLine,
              R"({"Currency":{"type":"int","value":12},"Quote":{"type":"string","value":"say \"hi\""}})");
    // The scene dump is searched only for fragments, so details of its layout may change without
    // breaking the test; the other two dumps are compared whole.
    EXPECT_NE(sceneLine.find("\"name\":\"Child\""), std::string::npos);
    EXPECT_NE(sceneLine.find("\"type\":\"Counter\""), std::string::npos);
    // Every readable property in the order declared; an enum by its name, a float as written.
    EXPECT_EQ(componentLine,
              R"({"object":"Root/Child","component":"Counter","properties":{"total":0,)"
              R"("label":"say \"hi\"","level":0.1,"on":true,"gear":"Second","where":[1.0,2.0,3.0]}})");
}

} // namespace
