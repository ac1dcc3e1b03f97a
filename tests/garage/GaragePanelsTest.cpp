// The garage's small panels, the sound switch and the quality stepper.

#include "garage/GarageFixture.h"

#include "ads/ShowAdsController.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/log/Log.h"
#include "platform/render/QualitySettings.h"

#include <functional>

namespace {

// Adds the panels, ticks and quality text that BuildGarage leaves empty. They are assigned after
// the garage was created, so its creation work runs without them.
struct Panels : GarageFixture {
    Panels() {
        BuildGarage();
        for (auto field :
             {&KQ_MainMenuHandler::dailyRewardButton, &KQ_MainMenuHandler::quitPanel,
              &KQ_MainMenuHandler::policyPanel, &KQ_MainMenuHandler::On_Tick, &KQ_MainMenuHandler::Off_Tick})
            garage->*field = GameObject::Create("Panel");
        garage->Quality_Text = GameObject::Create("QualityText")->AddComponent<Text>();
        // The quit request is static state: it is cleared here and again in the destructor, so
        // that it neither enters nor leaves the test.
        Application::ResetQuit();
    }
    ~Panels() override { Application::ResetQuit(); }
};

TEST_F(Panels, EachPanelOpensAndClosesWithItsClicks) {
    using Op = std::function<void(KQ_MainMenuHandler*)>;
    struct Case {
        const char* name;
        Op op;
        // Members are named by pointer, so the table does not depend on a particular garage. A
        // null entry skips that check; the daily reward rows fill in both, as they swap one panel
        // for another.
        Ref<GameObject> KQ_MainMenuHandler::*shows; // none: it hides
        Ref<GameObject> KQ_MainMenuHandler::*hides;
        int clicks;
    };
    const Case cases[] = {
        {"OpenSettings", &KQ_MainMenuHandler::OpenSettings, &KQ_MainMenuHandler::optionsMenu, nullptr, 1},
        {"closeSettings", &KQ_MainMenuHandler::closeSettings, nullptr, &KQ_MainMenuHandler::optionsMenu, 1},
        {"OpenShop", &KQ_MainMenuHandler::OpenShop, &KQ_MainMenuHandler::shopPanel, nullptr, 1},
        {"openDailyReward", &KQ_MainMenuHandler::openDailyReward, &KQ_MainMenuHandler::dailyRewardButton,
         &KQ_MainMenuHandler::mainMenu, 1},
        {"backDailyReward", &KQ_MainMenuHandler::backDailyReward, &KQ_MainMenuHandler::mainMenu,
         &KQ_MainMenuHandler::dailyRewardButton, 1},
        {"OpenQuitPanel", &KQ_MainMenuHandler::OpenQuitPanel, &KQ_MainMenuHandler::quitPanel, nullptr, 0},
        {"NoQuit", &KQ_MainMenuHandler::NoQuit, nullptr, &KQ_MainMenuHandler::quitPanel, 1},
        {"AcceptPolicy", &KQ_MainMenuHandler::AcceptPolicy, nullptr, &KQ_MainMenuHandler::policyPanel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each panel is first put in the opposite state, so the check afterwards proves that the
        // operation changed it.
        if (c.shows) (garage->*c.shows)->SetActive(false);
        if (c.hides) (garage->*c.hides)->SetActive(true);
        // The count runs on through the whole table, so each row compares only its own difference.
        const int clicks = ClickCount();
        c.op(garage);
        if (c.shows) {
            EXPECT_TRUE(Shown(garage->*c.shows));
        }
        if (c.hides) {
            EXPECT_FALSE(Shown(garage->*c.hides));
        }
        EXPECT_EQ(ClickCount() - clicks, c.clicks);
        EXPECT_FALSE(Application::QuitRequested());
    }
    // Written by the AcceptPolicy row, the last in the table.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::PrivacyPolicy), 1);
}

TEST_F(Panels, QuitDeclineAndYesEndTheGameAfterTheClick) {
    using Op = std::function<void(KQ_MainMenuHandler*)>;
    for (const Op& op : {Op(&KQ_MainMenuHandler::YesQuit), Op(&KQ_MainMenuHandler::QuitGame),
                         Op(&KQ_MainMenuHandler::DeclinePolicy)}) {
        // Without the reset the first operation's request would make the other two pass.
        Application::ResetQuit();
        const int clicks = ClickCount();
        op(garage);
        EXPECT_TRUE(Application::QuitRequested());
        EXPECT_EQ(ClickCount() - clicks, 1);
    }
    // Asks for the key itself, since a missing key and a stored 0 both read as 0.
    EXPECT_FALSE(Prefs().HasKey(PrefKeys::PrivacyPolicy)); // declining writes nothing
}

TEST_F(Panels, SoundOffSilencesEveryButtonUntilSoundOn) {
    // Placed on the garage's own object; switching the sound off has to disable this component as
    // well as the sound manager's object.
    auto* ears = garage->gameObject->AddComponent<AudioListener>();
    garage->SoundOFF();
    EXPECT_FALSE(Shown(garage->On_Tick));
    EXPECT_TRUE(Shown(garage->Off_Tick));
    EXPECT_FALSE(ears->IsEnabled());
    EXPECT_FALSE(sounds->gameObject->ActiveSelf());

    const int clicks = ClickCount();
    // Both buttons click when the sound is on, so an unchanged count shows that they are silenced.
    garage->OpenShop();
    garage->Next();
    EXPECT_EQ(ClickCount(), clicks); // no click is heard

    garage->SoundOn();
    EXPECT_TRUE(Shown(garage->On_Tick));
    EXPECT_FALSE(Shown(garage->Off_Tick));
    EXPECT_TRUE(ears->IsEnabled());
    EXPECT_TRUE(sounds->gameObject->ActiveSelf());
    // A click is counted only while the manager's object is active, so SoundOn has to activate it
    // before it clicks.
    EXPECT_GT(ClickCount(), clicks);
}

TEST_F(Panels, TheStepperMovesPastItsEndsWithoutEffectAndComesBack) {
    struct Step {
        // 1 moves up; the other values pressed here, 0 and 7, both move down.
        int32_t press;
        // The counter is not held at the ends. Counters 1 to 3 select levels 0 to 2 and anything
        // outside keeps the last level: going up from 3 gives 4, still "High", and the next press
        // down gives 3, which is "High" again. From 0 a press down gives -1, so it takes two
        // presses up to reach 1.
        int32_t counter;
        const char* shown; // the level applied and saved after the press
        int32_t level;
    };
    // Begins without a saved level; the counter starts at 0, so the first press up gives 1.
    Prefs().DeleteAll();
    const Step steps[] = {
        {1, 1, "Low", 0},  {1, 2, "Medium", 1}, {1, 3, "High", 2}, {1, 4, "High", 2},
        {0, 3, "High", 2}, {0, 2, "Medium", 1}, {0, 1, "Low", 0},  {0, 0, "Low", 0},
        {7, -1, "Low", 0}, {1, 0, "Low", 0},    {1, 1, "Low", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "press " << s.press << " to " << s.counter);
        // -9 is no real level, so it works as a marker: at counter 4 it has to survive, at counter
        // 3 it has to be replaced by 2, even when the level was High already.
        if (s.counter == 4 || s.counter == 3) Prefs().SetInt(PrefKeys::QualityLevel, -9); // to see a write
        const int clicks = ClickCount();
        garage->Quality(s.press);
        EXPECT_EQ(garage->Counter, s.counter);
        EXPECT_EQ(garage->Quality_Text->GetText(), s.shown);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), s.level);
        // The stepper makes no sound.
        EXPECT_EQ(ClickCount(), clicks);
        if (s.counter == 4) {
            EXPECT_EQ(Prefs().GetInt(PrefKeys::QualityLevel), -9); // beyond High: untouched
        }
        if (s.counter == 3) {
            EXPECT_EQ(Prefs().GetInt(PrefKeys::QualityLevel), 2); // written again
        }
    }
}

TEST_F(Panels, TheVideoForCoinsAsksTheAdFacadeForRewardZeroWithoutAClick) {
    // Without the ad-flag document the façade shows no rewarded video.
    auto* ads = GameObject::Create("Ads")->AddComponent<ShowAdsController>();
    // A value other than 0, so the check below proves that the request really set the id.
    Data_Container::currentRewardedAdId = 999;
    SetCoins(10);
    // Drops whatever the setup logged, so an error found below comes from the request.
    Log::ClearHistory();
    const int clicks = ClickCount();
    garage->WatchVideoForCoins();
    EXPECT_EQ(Data_Container::currentRewardedAdId, 0);
    // With no video shown, no reward is paid.
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(ClickCount(), clicks);
    EXPECT_FALSE(ads->showRewardedAdsFlag);
    EXPECT_TRUE(Log::History(Log::Channel::Error).empty());
}

} // namespace
