// The pickups, hearts, gauges, effects and sounds of the real ride scenes, and the bomb's blast.

#include "content/Autopilot.h"
#include "content/Content.h"
#include "content/prefabs/Pickups.h"
#include "core/PrefKeys.h"
#include "core/TemplateSettings.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "ride/KQ_DynamicScoreDisplayer.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"
#include "ride/LifeCardScript.h"
#include "ride/PickupTags.h"

#include <gtest/gtest.h>

namespace {

// Runs the registered game scenes on an in-memory store. The store is declared before the engine,
// so it is destroyed after it; the destructor body runs before either goes and clears the
// current-store pointer, which therefore does not outlive the store.
struct RideContent : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    RideContent() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    ~RideContent() override { PreferenceStore::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
    int Tagged(const char* tag) { return static_cast<int>(GameObject::FindGameObjectsWithTag(tag).size()); }
};

// Loads the three ride scenes in turn and checks how a ride begins: hearts full, gauges, captions
// and magnet hidden, sounds given their clips but silent.
TEST_F(RideContent, EveryRideSceneHasItsPickupsAndEverythingTheyAndTheCrashesShow) {
    for (const char* scene : {"island", "city", "desert"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine.LoadSceneNow(scene));
        Frames(2);
        KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
        ASSERT_NE(ride, nullptr);
        ASSERT_EQ(ride->lifes.size(), 3u);
        for (auto& heart : ride->lifes) {
            ASSERT_TRUE(heart);
            EXPECT_EQ(heart->sprite, ride->heartOn);
        }
        // With the same sprite for both states a lost life could not be seen.
        EXPECT_TRUE(ride->heartOff && ride->heartOn && ride->heartOff != ride->heartOn);
        // The object that must be hidden is the gauge's parent, so that is the one checked here,
        // not the image's own.
        for (Image* gauge : {ride->magnetImage.Get(), ride->NitroImage.Get()}) {
            ASSERT_NE(gauge, nullptr);
            ASSERT_NE(gauge->gameObject->Parent(), nullptr);
            EXPECT_FALSE(gauge->gameObject->Parent()->ActiveSelf()); // shown by its pickup
        }
        for (GameObject* caption : {ride->magnetText.Get(), ride->nitroText.Get()}) {
            ASSERT_NE(caption, nullptr);
            EXPECT_FALSE(caption->ActiveSelf());
        }
        ASSERT_TRUE(ride->coinParticle && ride->lifeParticle && ride->nitroParticle);
        EXPECT_NE(ride->coinParticle->gameObject->GetComponent<Animator>(), nullptr);
        for (AudioSource* sound :
             {ride->CoinAudioSource.Get(), ride->HeartAudioSource.Get(), ride->CrachAudioSource.Get(),
              ride->PicUpAudioSource.Get(), ride->NitroAudioSource.Get()}) {
            ASSERT_NE(sound, nullptr);
            EXPECT_TRUE(sound->clip);
            EXPECT_FALSE(sound->IsPlaying());
        }
        EXPECT_NE(KQ_DynamicScoreDisplayer::Instance(), nullptr);
        auto* cards = engine.FindObjectOfType<LifeCardScript>();
        ASSERT_NE(cards, nullptr);
        ASSERT_TRUE(cards->LifeCard1 && cards->LifeCard2);
        EXPECT_TRUE(cards->LifeCard1->CompareTag(PickupTags::Life));
        // Coins, magnets and nitro have a lower bound, while the life pickups must be exactly two,
        // as many as the cards checked above.
        EXPECT_GE(Tagged(PickupTags::Coin), 20);
        EXPECT_GE(Tagged(PickupTags::Magnet), 1);
        EXPECT_GE(Tagged(PickupTags::Nitro), 1);
        EXPECT_EQ(Tagged(PickupTags::Life), 2);
        // A trigger reports the contact without blocking the body, so a coin does not stop the
        // bike as a solid collider would.
        for (GameObject* coin : GameObject::FindGameObjectsWithTag(PickupTags::Coin)) {
            Collider* volume = coin->GetComponent<Collider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger);
        }
        KQ_PlayerHandler* player = ride->player->GetComponent<KQ_PlayerHandler>();
        ASSERT_TRUE(player->magnetObj);
        EXPECT_FALSE(player->magnetObj->ActiveSelf());
        EXPECT_TRUE(player->magnetObj->GetComponent<Collider>()->isTrigger);
        EXPECT_TRUE(TemplateSettings::Instance().explosionEffect);
    }
}

TEST_F(RideContent, TheBombGoesOffInABlast) {
    // The mode is saved before the scene is loaded, so that the ride finds it there when it is set
    // up.
    prefs->SetInt(PrefKeys::SelectedModeIndex, 3);
    engine.LoadSceneNow("desert");
    Frames(2);
    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    while (!ride->gameStarted)
        Frames(1);
    KQ_PlayerHandler* player = ride->player->GetComponent<KQ_PlayerHandler>();
    Log::Capture capture;
    player->bombTriggered = true;
    // Almost empty, so that a single 1/60 s frame of draining is enough to end the ride.
    player->bombHealth = 0.01f;
    VehicleController::PlayerVehicle()->canControl = false; // slow: the gauge drains
    Frames(1);
    ASSERT_TRUE(player->gameOver);
    GameObject* blast = GameObject::Find("Explosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(capture.Contains(Log::Channel::Error, "explosion"));
    // 185 frames are about 3.08 s, the time the blast has to burn out and be removed.
    Frames(60 * 3 + 5);
    EXPECT_EQ(GameObject::Find("Explosion"), nullptr); // gone once the fire is out
}

// Offers a prefab without a tag and a real coin to the same piece. The first must be refused with
// a null result and one error naming it, the second placed without an error, so the piece ends
// with one child.
TEST_F(RideContent, APickupWithoutItsTagIsLeftOffTheRoad) {
    engine.LoadSceneNow("city");
    Frames(1);
    Prefab untagged("Pebble", [] { return GameObject::Create("Pebble"); });
    GameObject* piece = GameObject::Create("Piece");
    Log::Capture capture;
    EXPECT_EQ(Prefabs::PlacePickup(untagged, &piece->transform, {0, 1, 0}), nullptr);
    EXPECT_NE(Prefabs::PlacePickup(Prefabs::Coin(), &piece->transform, {0, 1, 4}), nullptr);
    // The frame gives a removal that is put off to the end of a frame time to happen before the
    // children are counted.
    Frames(1);
    EXPECT_EQ(piece->transform.ChildCount(), 1);
    std::vector<std::string> errors = capture.Lines(Log::Channel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("pickup 'Pebble' has no pickup tag"), std::string::npos) << errors[0];
}

TEST_F(RideContent, TheBikePicksUpCoinsOnTheRoadIntoTheSavedBalance) {
    engine.LoadSceneNow("city");
    Frames(2);
    Autopilot::Start(engine);
    Frames(60 * 30);
    // The store is new for each test and 0 is returned when no balance was saved, so a ride
    // without pickups fails the bound.
    int coins = prefs->GetInt(PrefKeys::Currency, 0);
    EXPECT_GE(coins, 25);
    // The balance must be a multiple of 5: 25, 30 and 35 pass, while 27 would mean some other
    // amount got in.
    EXPECT_EQ(coins % 5, 0);
}

} // namespace
