// The small interface behaviours the garage's panels carry.

#include "core/CoreFixture.h"
#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "core/ui/CoinsUpdater.h"
#include "core/ui/HeightAndWidthMatcher.h"
#include "core/ui/RatingPngSetter.h"
#include "core/ui/RotatingUI.h"
#include "core/ui/VehicleSelection.h"
#include "core/ui/WaitAndAnimate.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

using SmallUi = CoreFixture;

// Puts the updater and its text on one object. The text starts as "unset", so a test can tell a
// text that was never written from one that shows 0.
struct CoinsText : CoreFixture {
    Text* text = nullptr;
    CoinsUpdater* updater = nullptr;
    CoinsUpdater* Make() {
        // The batch holds until coinsText is assigned, since the balance is expected in the text
        // as soon as EndBatch returns.
        engine.BeginBatch();
        GameObject* o = GameObject::Create("Coins");
        text = o->AddComponent<Text>();
        text->SetText("unset");
        updater = o->AddComponent<CoinsUpdater>();
        updater->coinsText = text;
        engine.EndBatch();
        return updater;
    }
    Data_Container* MakeData() { return GameObject::Create("Data")->AddComponent<Data_Container>(); }
};

TEST_F(CoinsText, FollowsWritesThroughTheContainerAndCatchesUpWhenEnabledAgain) {
    Prefs().SetInt(PrefKeys::Currency, 250);
    // The container has to exist before the updater is made: without one the text is not filled
    // in.
    Data_Container* data = MakeData();
    Make();
    EXPECT_EQ(text->GetText(), "250");
    data->SetCoins(300);
    EXPECT_EQ(text->GetText(), "300");

    // Hidden while the balance changes: it shows the new balance when shown again.
    updater->gameObject->SetActive(false);
    data->SetCoins(40);
    // 40 + 2 = 42 is stored while the text, being hidden, still reads 300.
    data->AddCoins(2);
    EXPECT_EQ(text->GetText(), "300");
    updater->gameObject->SetActive(true);
    EXPECT_EQ(text->GetText(), "42");

    // A direct write of the key shows at the next write through the container.
    Prefs().SetInt(PrefKeys::Currency, 7);
    EXPECT_EQ(text->GetText(), "42");
    // 7 + 1 = 8: the container adds to the stored balance. Adding to the last one it wrote, 42,
    // would give 43.
    data->AddCoins(1);
    EXPECT_EQ(text->GetText(), "8");
}

TEST_F(CoinsText, WithoutAContainerTheTextStaysAsItWas) {
    Prefs().SetInt(PrefKeys::Currency, 250);
    Make();
    // The saved 250 is not shown, so the updater does not read the key without a container.
    EXPECT_EQ(text->GetText(), "unset");
}

TEST_F(CoinsText, ANegativeSavedBalanceShowsAsNothing) {
    Prefs().SetInt(PrefKeys::Currency, -500);
    MakeData();
    Make();
    EXPECT_EQ(text->GetText(), "0");
}

// The step is 0.1 degrees a frame whatever the frame's length: one second gives 60 x 0.1 = 6
// degrees at 60 fps but 30 x 0.1 = 3 at 30 fps.
TEST_F(SmallUi, RotatingUITurnsByAStepPerFrame) {
    struct Case {
        int fps;
        float degreesAfterOneSecond;
    };
    for (Case c : {Case{60, 6.f}, Case{30, 3.f}}) {
        GameObject* o = GameObject::Create("Spinner");
        o->AddComponent<RotatingUI>();
        for (int i = 0; i < c.fps; ++i)
            engine.Step(1.f / static_cast<float>(c.fps));
        EXPECT_NEAR(o->transform.LocalEulerAngles().z, c.degreesAfterOneSecond, 1e-3f) << c.fps << " fps";
        EXPECT_NEAR(o->transform.LocalEulerAngles().x, 0, 1e-4f);
        engine.DestroyImmediate(o);
    }
}

// With a wait of 2 and a repeat of 5 the firings fall due at 2, 7, 12 and 17 s. The one at 7 s
// meets a hidden animator and is dropped, not postponed, and the rhythm goes on unchanged, so 12 s
// comes next.
TEST_F(SmallUi, WaitAndAnimateFiresAfterTheWaitThenEveryRepeatSkippingAnInactiveAnimator) {
    GameObject* owner = GameObject::Create("Badge");
    GameObject* animated = GameObject::Create("Shine");
    auto* animator = animated->AddComponent<Animator>();
    auto* wait = owner->AddComponent<WaitAndAnimate>();
    wait->_animator = animator;
    wait->waitTime = 2;
    wait->repeateTime = 5;

    std::vector<float> fired;
    const float dt = 1.f / 60.f;
    // Stops between the firing at 17 s and the next one due at 22 s.
    while (Time::GameTime() < 18.f) {
        const float t = Time::GameTime();
        // The animator's object is hidden around the second firing (7 s).
        animated->SetActive(!(t > 6.f && t < 8.f));
        engine.Step(dt);
        if (animator->IsTriggerSet("Animate")) {
            fired.push_back(Time::GameTime());
            // Cleared by hand, so that a trigger left set is not counted again on the following
            // frames.
            animator->ResetTrigger("Animate");
        }
    }
    // Fatal on a mismatch, because the loop below indexes `expected`, which has three entries, by
    // the number of firings.
    ASSERT_EQ(fired.size(), 3u);
    const float expected[] = {2.f, 12.f, 17.f};
    for (size_t i = 0; i < fired.size(); ++i)
        EXPECT_NEAR(fired[i], expected[i], 2 * dt) << "firing " << i;
}

TEST_F(SmallUi, HeightAndWidthMatcherWaitsForAnImageThenSetsTheWidthOnce) {
    engine.BeginBatch();
    GameObject* parent = GameObject::Create("Row");
    auto* parentRect = parent->AddComponent<RectTransform>();
    // The parent's height, 80, becomes the icon's width, while the icon keeps its own height: 30 x
    // 40 turns into 80 x 40.
    parentRect->sizeDelta = Vector2(300, 80);
    GameObject* icon = GameObject::Create("Icon", &parent->transform);
    auto* rect = icon->AddComponent<RectTransform>();
    rect->sizeDelta = Vector2(30, 40);
    auto* matcher = icon->AddComponent<HeightAndWidthMatcher>();
    engine.EndBatch();

    engine.Step(0.02f);
    EXPECT_FALSE(matcher->isSetted); // no image yet: it keeps looking
    auto* image = icon->AddComponent<Image>();
    engine.Step(0.02f);
    EXPECT_TRUE(matcher->isSetted);
    EXPECT_TRUE(image->preserveAspect);
    EXPECT_EQ(rect->Size(), Vector2(80, 40));

    // A matcher still at work would now widen the icon to 120.
    parentRect->sizeDelta = Vector2(300, 120);
    engine.Step(0.02f);
    EXPECT_EQ(rect->Size(), Vector2(80, 40)); // done once
}

TEST_F(SmallUi, RatingPngSetterDrawsANewFillEachTimeItsPanelShows) {
    engine.BeginBatch();
    GameObject* panel = GameObject::Create("RatePanel");
    auto* stars = GameObject::Create("Stars", &panel->transform)->AddComponent<Image>();
    panel->AddComponent<RatingPngSetter>()->ratingImage = stars;
    engine.EndBatch();
    std::set<float> fills;
    for (int i = 0; i < 20; ++i) {
        // Hiding and showing the panel is what triggers a new fill, and it is there at once, with
        // no step.
        panel->SetActive(false);
        panel->SetActive(true);
        EXPECT_GE(stars->fillAmount, RatingPngSetter::LowestFill);
        EXPECT_LE(stars->fillAmount, 1.f);
        fills.insert(stars->fillAmount);
    }
    // The fill is random, so repeats are allowed: more than 10 different values in 20 showings is
    // enough to rule out a fixed one.
    EXPECT_GT(fills.size(), 10u);
}

TEST_F(SmallUi, VehicleSelectionShowsItsBackdropWithItsPanel) {
    GameObject* backdrop = GameObject::Create("GarageRoom");
    // Hidden beforehand, so the first check proves that the panel's creation turned it on.
    backdrop->SetActive(false);
    engine.BeginBatch();
    GameObject* panel = GameObject::Create("VehiclePanel");
    panel->AddComponent<VehicleSelection>()->garageObj = backdrop;
    engine.EndBatch();
    EXPECT_TRUE(backdrop->ActiveSelf());
    panel->SetActive(false);
    EXPECT_FALSE(backdrop->ActiveSelf());
    panel->SetActive(true);
    EXPECT_TRUE(backdrop->ActiveSelf());
}

} // namespace
