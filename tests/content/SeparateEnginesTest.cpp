// Two engines in one process keep their own run: screen, quality, look, application flags,
// resources, assets, registered components and sounds. With no engine alive the helpers read
// the defaults and refuse changes.
#include "content/Content.h"
#include "content/audio/GameClips.h"
#include "core/Singleton.h"
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A minimal singleton component, there only to show which engine's instance Keeper::Instance()
// finds.
struct Keeper : Singleton<Keeper> {
    PR_COMPONENT(Keeper, Singleton<Keeper>)
};
PR_DESCRIBE(Keeper) {}

// A piece of per-run state, seen through its helpers. `set` moves it away from the defaults,
// differently for variant 1 and 2.
struct Helper {
    const char* name;
    // Called with 1 in the first engine and 2 in the second. Both must give a reading that differs
    // from a fresh engine's.
    std::function<void(int)> set;
    // Gives the state as text, so that one loop can compare numbers, flags and assets alike.
    std::function<std::string()> read;
};

std::string Number(int n) {
    return std::to_string(n);
}

// A new entry needs values that avoid the default. The quality level is set to k - 1, so 0 and 1,
// because it starts at 2. The sound backend ignores k and is OpenAL both times, which is enough
// since the second engine is compared with the fresh reading and not with the first engine's.
const Helper Helpers[] = {
    {"screen", [](int k) { Screen::SetResolution(800 + k, 600 + k, true); },
     [] {
         // Joins size and mode so that a leak of either shows: variant 1 reads "801x601 full".
         return Number(Screen::Width()) + "x" + Number(Screen::Height()) +
                (Screen::FullScreen() ? " full" : "");
     }},
    {"quality level", [](int k) { QualitySettings::SetQualityLevel(k - 1); },
     [] { return Number(QualitySettings::GetQualityLevel()); }},
    {"environment look",
     [](int k) { RenderSettings::Active().fogEndDistance = 100.f * static_cast<float>(k); },
     [] { return Number(static_cast<int>(RenderSettings::Active().fogEndDistance)); }},
    {"quit request", [](int k) { Application::Quit(k); },
     [] { return Application::QuitRequested() ? "quit " + Number(Application::ExitCode()) : "running"; }},
    {"application identity",
     [](int k) {
         // Variant 1 gives "org.test.app1" with version "1". The headless flag is part of the same
         // reading, so all three have to stay apart between engines.
         Application::SetIdentity("org.test.app" + Number(k), Number(k));
         Application::SetHeadless(false);
     },
     [] {
         return Application::Identifier() + " " + Application::Version() +
                (Application::IsHeadless() ? " headless" : "");
     }},
    {"sound backend", [](int k) { AudioSystem::SetDefaultBackend(AudioBackendKind::OpenAL); },
     [] { return AudioSystem::DefaultBackend() == AudioBackendKind::OpenAL ? "OpenAL" : "silent"; }},
    {"resource",
     [](int k) { Resources::Register<int>("Test/Number", [k] { return std::make_shared<int>(k); }); },
     [] {
         // A path that is not registered in the running engine loads as null and reads "none",
         // which is the fresh value here.
         std::shared_ptr<int> n = Resources::Load<int>("Test/Number");
         return n ? Number(*n) : "none";
     }},
    {"settings asset",
     [](int k) {
         auto s = std::make_shared<TemplateSettings>();
         // 1 or 2, both away from the default of 20.
         s->_minimumSpeedForGainScore = k;
         TemplateSettings::SetInstance(s);
     },
     [] { return Number(TemplateSettings::Instance()._minimumSpeedForGainScore); }},
    {"vehicle list",
     [](int k) {
         auto c = std::make_shared<VehicleCatalogue>();
         // The number of cars identifies the list: one car for the first engine, two for the
         // second.
         c->cars.resize(static_cast<size_t>(k));
         VehicleCatalogue::SetInstance(c);
     },
     [] { return Number(static_cast<int>(VehicleCatalogue::Instance().cars.size())); }},
    {"registered component", [](int k) { GameObject::Create("keeper " + Number(k))->AddComponent<Keeper>(); },
     [] { return Keeper::Instance() ? Keeper::Instance()->gameObject->GetName() : std::string("none"); }},
};

TEST(SeparateEngines, EachHelperReachesOnlyTheRunningEngine) {
    Log::Capture quiet; // fresh engines report their missing assets
    for (const Helper& h : Helpers) {
        SCOPED_TRACE(h.name);
        // Made anew for each helper, so no entry sees what an earlier one set.
        Engine first;
        const std::string fresh = h.read();
        h.set(1);
        const std::string firstValue = h.read();
        // An assertion, because a setter without effect would make the comparisons below pass
        // without showing anything.
        ASSERT_NE(firstValue, fresh);
        {
            // While it lives, the second engine is the one the static helpers reach. The inner
            // scope ends it, and they must then reach the first again.
            Engine second;
            EXPECT_EQ(h.read(), fresh) << "the second engine starts from the defaults";
            h.set(2);
            EXPECT_NE(h.read(), fresh);
        }
        EXPECT_EQ(h.read(), firstValue) << "the first engine keeps its own";
    }
}

// The same nesting as above, with the game's real content registered in both engines.
TEST(SeparateEngines, EachHasTheGameAssetsAndSoundsOfItsOwn) {
    Engine first;
    Content::Register(first);
    AudioClipPtr click = GameClips::Get("click");
    ASSERT_NE(click, nullptr);
    // Asking again gives the same clip, not a new one. That makes pointer comparison a fair test
    // of which engine a clip belongs to.
    EXPECT_EQ(GameClips::Get("click"), click);
    EXPECT_EQ(TemplateSettings::Instance().buttonClickAudioClip, click);
    {
        Engine second;
        Content::Register(second);
        EXPECT_EQ(VehicleCatalogue::Instance().cars.size(), 4u);
        AudioClipPtr secondClick = GameClips::Get("click");
        // The name is the same but the object is not: each engine makes and keeps its own clip,
        // and its settings asset points to that one.
        EXPECT_NE(secondClick, click);
        EXPECT_EQ(TemplateSettings::Instance().buttonClickAudioClip, secondClick);
    }
    // With the second engine gone, the lookup returns the first engine's clip, unharmed by the
    // other's end.
    EXPECT_EQ(GameClips::Get("click"), click);
    EXPECT_EQ(VehicleCatalogue::Instance().cars.size(), 4u);
}

TEST(NoEngine, HelpersReadTheDefaultsAndLogAndDropChanges) {
    struct Change {
        // The start of the expected error, which names the function that refuses the change. This
        // need not be the one called: SetFullScreen is reported under Screen::SetResolution.
        const char* logged;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"Screen::SetSize", [] { Screen::SetSize(640, 480); }},
        {"Screen::SetResolution", [] { Screen::SetFullScreen(true); }},
        {"QualitySettings::SetQualityLevel", [] { QualitySettings::SetQualityLevel(0); }},
        {"RenderSettings::Active", [] { RenderSettings::Active().fog = true; }},
        {"Application::Quit", [] { Application::Quit(3); }},
        {"Application::SetIdentity", [] { Application::SetIdentity("org.test.app", "9"); }},
        {"AudioSystem::SetDefaultBackend", [] { AudioSystem::SetDefaultBackend(AudioBackendKind::OpenAL); }},
        {"Resources::Register",
         [] { Resources::Register<int>("Test/Number", [] { return std::make_shared<int>(1); }); }},
        {"TemplateSettings::SetInstance",
         [] { TemplateSettings::SetInstance(std::make_shared<TemplateSettings>()); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.logged);
        // A capture for each change, so the count of exactly one error belongs to that change
        // alone.
        Log::Capture capture;
        c.change();
        EXPECT_EQ(capture.Count(Log::Channel::Error, std::string(c.logged) + ": no engine is running"), 1);
    }
    // The readings below follow the attempted changes, so they show that nothing stuck: the width
    // is 1280 and not 640, the quality level 2 and not 0, and the fog is off although it was
    // switched on through Active().
    Log::Capture capture;
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_FALSE(Screen::FullScreen());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_FALSE(RenderSettings::Active().fog);
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(Application::Identifier(), "com.pedalrush.game");
    EXPECT_EQ(AudioSystem::DefaultBackend(), AudioBackendKind::Null);
    // The factory registered above was dropped as well, so the path has nothing to load.
    EXPECT_EQ(Resources::Load<int>("Test/Number"), nullptr);
    EXPECT_EQ(TemplateSettings::Instance()._minimumSpeedForGainScore, 20);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_NE(GameClips::Get("click"), nullptr); // made, though nothing keeps it
}

} // namespace
