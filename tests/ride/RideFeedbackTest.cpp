// The near-miss pop-up and the bomb beeper.

#include "ride/FeedbackRide.h"

#include "content/prefabs/Bike.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Light.h"
#include "platform/ui/Text.h"
#include "ride/KQ_Bomb.h"
#include "ride/KQ_DynamicScoreDisplayer.h"

namespace {

using Feedback = FeedbackRide;

TEST_F(Feedback, PopUpsTakeTurnsOnTheSideOfThePassAndTheNewestStaysForASecond) {
    StartRunningRide();
    KQ_DynamicScoreDisplayer* shown = KQ_DynamicScoreDisplayer::Instance();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->scoreTexts.size(), 10u);
    EXPECT_FALSE(shown->scoreText->gameObject->ActiveSelf()); // the template stays hidden
    const Vector3 home = shown->defPos;
    // Eleven near misses: pop-ups 1 to 9, then 0, then 1 again; left, right, centre in turn.
    const int sides[] = {0, 1, 2};
    const float offsets[] = {-75, 75, 0};
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1};
    for (int i = 0; i < 11; ++i) {
        KQ_PlayerHandler::OnNearMiss.Invoke(Player(), 100 + i, sides[i % 3]);
        ASSERT_EQ(shown->index, expected[i]) << "near miss " << i;
        Text* popUp = shown->scoreTexts[static_cast<size_t>(shown->index)].Get();
        EXPECT_EQ(popUp->GetText(), "+" + std::to_string(100 + i));
        EXPECT_EQ(popUp->transform->Position(), home + Vector3(offsets[i % 3], 0, 0)) << "near miss " << i;
        Frames(1);
    }
    Text* newest = shown->scoreTexts[1].Get();
    Text* older = shown->scoreTexts[0].Get();
    Frames(50); // 0.85 s after the last one
    EXPECT_EQ(newest->color.w, 1.f);
    EXPECT_LT(older->color.w, 0.01f);
    Frames(40); // past its second, it fades within a few frames
    EXPECT_LT(newest->color.w, 0.05f);
}

TEST_F(Feedback, TheNearMissSoundPlaysAtFullVolumeThroughTheFadeInAndAPause) {
    engine.System<AudioSystem>(); // silent, but it reports what would be heard
    StartRide();
    AddFeedback();
    camera->AddComponent<AudioListener>();
    Frames(1);
    ASSERT_EQ(AudioListener::GetVolume(), 0.f); // the ride's sound has not faded in yet
    AudioListener::SetPause(true);
    KQ_DynamicScoreDisplayer* shown = KQ_DynamicScoreDisplayer::Instance();
    shown->DisplayScore(200, 75);
    AudioSource* sound = shown->nearMissSound.Get();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip, settings->nearMissAudioClip);
    EXPECT_EQ(sound->gameObject->GetName(), settings->nearMissAudioClip->Name());
    Frames(1);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(sound->EffectiveGain(), 1.f);
    // When it has played it stays, silent, for a later near miss: a ride makes no sources.
    Frames(static_cast<int>(settings->nearMissAudioClip->Length() * 60) + 10);
    ASSERT_TRUE(shown->nearMissSound);
    EXPECT_FALSE(sound->IsPlaying());
    shown->DisplayScore(100, -75);
    EXPECT_EQ(shown->nearMissSound.Get(), sound);
    AudioListener::SetPause(false);
}

struct Bomb : FeedbackRide {
    Bomb() {
        catalogue->bombedVehicleForBombMode =
            Prefabs::Bike({"Bomber", Color(0.2f, 0.2f, 0.2f), 150, 8, 55, true});
        options.mode = 3;
    }
    KQ_Bomb* Beeper() { return ride->player->GetComponentInChildren<KQ_Bomb>(); }
    AudioSource* Beep() { return Beeper()->bombTimerAudioSource.Get(); }
};

TEST_F(Bomb, NothingBlinksOrBeepsBeforeTheBombIsArmed) {
    StartRunningRide();
    Player()->rigid->isKinematic = true;
    KQ_Bomb* bomb = Beeper();
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(Beep(), nullptr);
    EXPECT_EQ(Beep()->gameObject->GetName(), "Bomb Timer AudioSource");
    EXPECT_EQ(Beep()->volume, 0.25f);
    EXPECT_FALSE(Beep()->loop);
    for (int i = 0; i < 180; ++i) {
        Vehicle()->SetMeasuredSpeed(50); // not yet above 80
        Step();
        ASSERT_FALSE(Beep()->IsPlaying());
    }
    EXPECT_EQ(bomb->bombLight->intensity, 0.f);
    EXPECT_EQ(bomb->signalTimer, 0.f);
}

TEST_F(Bomb, AtAHalfFullGaugeItBeepsThreeTimesASecondAndBlinksWithIt) {
    StartRunningRide();
    Player()->rigid->isKinematic = true;
    KQ_Bomb* bomb = Beeper();
    KQ_PlayerHandler* p = Player();
    p->bombTriggered = true;
    int beeps = 0, litSteps = 0;
    constexpr int Steps = 170; // 3.4 s
    for (int i = 0; i < Steps; ++i) {
        p->bombHealth = 50;
        Vehicle()->SetMeasuredSpeed(80); // armed, no gain and no drain matters: the gauge is held
        float before = bomb->signalTimer;
        Step();
        if (bomb->signalTimer < before) ++beeps;
        if (bomb->bombLight->intensity > 0.5f) ++litSteps;
    }
    // The period is 1/3 s, counted in 0.02 s steps: a beep every 17th step.
    EXPECT_EQ(beeps, 10);
    EXPECT_NEAR(static_cast<float>(litSteps) / Steps, 0.5f, 0.06f);
    EXPECT_TRUE(Beep()->IsPlaying());
}

} // namespace
