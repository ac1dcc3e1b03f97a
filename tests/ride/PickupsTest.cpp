// Pickups: coins straight into the saved balance, the coin magnet, nitro, extra lives and the
// life cards down the road.

#include "ride/FeedbackRide.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "ride/LifeCardScript.h"
#include "ride/PickupTags.h"

#include <cmath>

namespace {

// Lays tagged trigger volumes on the standing bike, runs a physics step and checks what the
// handler changed. Effects that last are then followed frame by frame until they end. A taken
// pickup is hidden and shows again about two seconds later, so Taken both checks the hiding and
// moves the object 40 units ahead; without that the bike would collect it twice and spoil the
// count. The magnet tests must call FitMagnet first if they need coins pulled in, since the test
// bike has no reach of its own. Timed tests destroy their pickups at the end of each case.
struct Pickups : FeedbackRide {
    // Where the bike's body is: a pickup here is taken in the next physics step.
    static constexpr Vector3 AtBike{2, 0.3f, 0};

    // Read from the saved preferences rather than from the ride, so a coin not yet stored would
    // show as missing.
    int Coins() const { return prefs->GetInt(PrefKeys::Currency, 0); }
    // Gives the test bike a coin magnet's reach like the real bike's, hidden until a magnet.
    GameObject* FitMagnet() {
        // A child of the player, so the reach travels with the bike.
        GameObject* reach = GameObject::Create("CoinMagnet", &ride->player->transform);
        auto* sphere = reach->AddComponent<SphereCollider>();
        sphere->radius = 6;
        sphere->isTrigger = true;
        // Inactive until a magnet is taken; the handler switches on whatever magnetObj points to.
        reach->SetActive(false);
        Player()->magnetObj = reach;
        return reach;
    }
    bool Shown(GameObject* o) const { return o->ActiveSelf(); }
    // A taken pickup comes back where it lay; this one lay further on, out of the standing
    // bike's way, so that it is not taken again when it comes back.
    GameObject* Taken(GameObject* pickup) {
        EXPECT_FALSE(Shown(pickup)) << pickup->GetName() << " was not taken";
        pickup->transform.SetPosition(AtBike + Vector3(0, 0, 40));
        return pickup;
    }
};

TEST_F(Pickups, ACoinAddsFiveToTheSavedBalanceAtOnceAndComesBackTwoSecondsLater) {
    prefs->SetInt(PrefKeys::Currency, 340);
    StartRide();
    AddFeedback(); // pickups count before the start as well
    GameObject* coin = Pickup(PickupTags::Coin, AtBike);
    Step();
    EXPECT_EQ(Coins(), 345);
    Taken(coin);
    EXPECT_TRUE(ride->CoinAudioSource->IsPlaying());
    EXPECT_TRUE(ride->coinParticle->IsPlaying());
    // 1.9 s falls short of the two-second return and the next 0.2 s passes it, so the return is
    // caught between the two.
    Seconds(1.9f);
    EXPECT_FALSE(Shown(coin));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(coin));
    EXPECT_EQ(Coins(), 345);

    std::vector<GameObject*> row;
    // Laid out from 20 to 29.5 units ahead and only then moved onto the bike, so all twenty arrive
    // in the same step. Every one has to be paid: 345 + 20 x 5 = 445.
    for (int i = 0; i < 20; ++i)
        row.push_back(Pickup(PickupTags::Coin, AtBike + Vector3(0, 0, 20 + i * 0.5f)));
    for (GameObject* c : row)
        c->transform.SetPosition(AtBike); // the whole row reaches the bike in one step
    Step();
    EXPECT_EQ(Coins(), 445);
}

TEST_F(Pickups, TheMagnetPullsCoinsInAndPutsThemBackWhereTheyLayFiveSecondsAfterCollection) {
    StartRunningRide();
    GameObject* reach = FitMagnet();
    GameObject* magnet = Pickup(PickupTags::Magnet, AtBike);
    Step();
    KQ_PlayerHandler* p = Player();
    ASSERT_TRUE(p->isMagnet);
    EXPECT_TRUE(Shown(reach));
    Taken(magnet);
    EXPECT_TRUE(ride->magnetText->ActiveSelf());
    EXPECT_TRUE(ride->magnetImage->gameObject->Parent()->ActiveSelf());
    EXPECT_TRUE(ride->PicUpAudioSource->IsPlaying());

    // Two coins on a road piece, within the magnet's reach but out of the bike's.
    GameObject* piece = GameObject::Create("RoadPiece");
    piece->transform.SetPosition({0, 0, 10});
    GameObject* a = Pickup(PickupTags::Coin, {0, 0, 0});
    GameObject* b = Pickup(PickupTags::Coin, {0, 0, 0});
    // With false the coin takes the piece as its frame instead of keeping its world place; the
    // local position set below is what must be restored later.
    a->transform.SetParent(&piece->transform, false);
    b->transform.SetParent(&piece->transform, false);
    // With the piece at z = 10 this coin lies at (6, 0.3, 3), about 5 units from the bike at (2,
    // 0, 0).
    a->transform.SetLocalPosition({6, 0.3f, -7});
    // This one lies at (-2, 0.3, 5), about 6.4 units away. Its centre is outside the reach of 6,
    // and only its own radius of 0.5 makes the two volumes touch.
    b->transform.SetLocalPosition({-2, 0.3f, -5});
    int coins = Coins();
    double collectedAt = -1;
    // Gives both coins 30 steps to arrive. A time left at -1 means they did not.
    for (int i = 0; i < 30 && collectedAt < 0; ++i) {
        Step();
        if (!Shown(a) && !Shown(b)) collectedAt = engine.time.time;
    }
    ASSERT_GE(collectedAt, 0) << "the coins were not pulled in";
    EXPECT_EQ(Coins(), coins + 10); // each paid once
    Vector3 bike = ride->player->transform.Position();
    EXPECT_LE(Math::Distance(a->transform.Position(), bike), 2.f);
    EXPECT_LE(Math::Distance(b->transform.Position(), bike), 2.f);
    // Moves the bike and its reach away, or the coins would be pulled in again as soon as they
    // show.
    ride->player->transform.SetPosition(bike + Vector3(0, 0, 100)); // the bike rides on
    Seconds(2.05f);                                                 // shown again where they were collected
    EXPECT_TRUE(Shown(a));
    EXPECT_TRUE(Shown(b));
    EXPECT_LE(Math::Distance(a->transform.Position(), bike), 2.f);
    // Runs up to 5.05 s after collection. The cast may drop part of a frame, at most 0.017 s,
    // which the 0.05 s of margin covers.
    Frames(static_cast<int>((collectedAt + 5.05 - engine.time.time) * 60));
    EXPECT_EQ(a->transform.LocalPosition(), Vector3(6, 0.3f, -7));
    EXPECT_EQ(b->transform.LocalPosition(), Vector3(-2, 0.3f, -5));
    // One field shared by all pulls, so it holds only the later coin's place. The first coin still
    // came back to its own, so its place cannot be read from here.
    EXPECT_EQ(p->coinpos, Vector3(-2, 0.3f, -5)); // the pull that started last
}

TEST_F(Pickups, WithTheMagnetOnACoinAlreadyWithinReachIsCollectedInTheSameStep) {
    StartRunningRide();
    FitMagnet();
    Pickup(PickupTags::Magnet, AtBike);
    Step();
    int coins = Coins();
    // Placed 1.2 units ahead, well inside the reach of 6, so the pull has almost no distance to
    // cover and must not need a further step.
    GameObject* coin = Pickup(PickupTags::Coin, AtBike + Vector3(0, 0, 1.2f));
    Step();
    EXPECT_FALSE(Shown(coin));
    EXPECT_EQ(Coins(), coins + 5);
    // One second is less than the two-second return, so the coin stays hidden and a second payment
    // could only come from the pull itself.
    Seconds(1);
    EXPECT_EQ(Coins(), coins + 5);
}

TEST_F(Pickups, TheMagnetEndsFourteenSecondsAfterTheLastMagnet) {
    StartRunningRide();
    GameObject* reach = FitMagnet();
    KQ_PlayerHandler* p = Player();
    // (second magnet after the first, or none; when the magnet ends)
    for (auto [second, endsAt] : {std::pair{-1.f, 14.f}, std::pair{5.f, 19.f}}) {
        Log::Capture capture;
        GameObject* first = Pickup(PickupTags::Magnet, AtBike);
        Step();
        Taken(first);
        double start = engine.time.time;
        GameObject* later = nullptr;
        double endedAt = -1;
        // The cap of 25 s lies beyond the latest expected end of 19, so a magnet that never ends
        // fails the check below instead of looping forever.
        while (engine.time.time - start < 25 && endedAt < 0) {
            if (second >= 0 && !later && engine.time.time - start >= second) {
                later = Pickup(PickupTags::Magnet, AtBike);
                Step();
                Taken(later);
            }
            Frames(1);
            if (!p->isMagnet) endedAt = engine.time.time - start;
        }
        EXPECT_NEAR(endedAt, endsAt, 0.05) << "second magnet at " << second;
        EXPECT_FALSE(Shown(reach));
        EXPECT_FALSE(ride->magnetImage->gameObject->Parent()->ActiveSelf());
        EXPECT_EQ(ride->magnetImage->fillAmount, 1.f);
        EXPECT_TRUE(Shown(first));
        // The line is logged once for each magnet taken, and the count covers this case alone
        // because the capture is made anew.
        EXPECT_EQ(capture.Count(Log::Channel::Plain, "  wed ::: : : "), second >= 0 ? 2 : 1);
        engine.Destroy(first);
        if (later) engine.Destroy(later);
    }
}

TEST_F(Pickups, NitroRaisesTheTopSpeedOnceAndItAlwaysComesBack) {
    StartRunningRide();
    KQ_PlayerHandler* p = Player();
    VehicleController* bike = Vehicle();
    const float top = bike->maxspeed;
    struct Case {
        float secondAt; // a second cylinder this long after the first; < 0 for none
        float boostEnds, nosEnds;
    };
    // NOS ends 15 s after the last cylinder: 0 + 15, 0.3 + 15 and 5 + 15. The boost runs 14 s, but
    // a second cylinder at 0.3 s leaves its end at 14, while one at 5 s moves it to 5 + 14 = 19.
    for (Case c : {Case{-1, 14, 15}, Case{0.3f, 14, 15.3f}, Case{5, 19, 20}}) {
        GameObject* first = Pickup(PickupTags::Nitro, AtBike);
        Step();
        Taken(first);
        ASSERT_TRUE(p->NOS);
        EXPECT_TRUE(bike->nitro);
        EXPECT_EQ(bike->maxspeed, top + 50);
        EXPECT_TRUE(ride->nitroText->ActiveSelf());
        EXPECT_TRUE(ride->nitroParticle->IsPlaying());
        double start = engine.time.time;
        GameObject* second = nullptr;
        double boostEnded = -1, nosEnded = -1;
        // Ends when NOS clears, so the boost has to end first; otherwise boostEnded stays at -1
        // and fails.
        while (engine.time.time - start < 30 && nosEnded < 0) {
            if (c.secondAt >= 0 && !second && engine.time.time - start >= c.secondAt) {
                second = Pickup(PickupTags::Nitro, AtBike);
                Step();
                Taken(second);
            }
            Frames(1);
            // Checked in every frame, because a double raise that was later undone would not show
            // in the final speed.
            if (bike->maxspeed > top + 50) ADD_FAILURE() << "the top speed rose twice";
            if (boostEnded < 0 && !bike->nitro) boostEnded = engine.time.time - start;
            if (nosEnded < 0 && !p->NOS) nosEnded = engine.time.time - start;
        }
        EXPECT_NEAR(boostEnded, c.boostEnds, 0.05) << "second at " << c.secondAt;
        EXPECT_NEAR(nosEnded, c.nosEnds, 0.05) << "second at " << c.secondAt;
        EXPECT_EQ(bike->maxspeed, top) << "second at " << c.secondAt;
        EXPECT_FALSE(ride->NitroImage->gameObject->Parent()->ActiveSelf());
        // Asks about emitting rather than playing, since particles already released may still be
        // fading out.
        EXPECT_FALSE(ride->nitroParticle->IsEmitting());
        EXPECT_TRUE(Shown(first));
        engine.Destroy(first);
        if (second) engine.Destroy(second);
        Seconds(1);
    }
}

TEST_F(Pickups, ALifeFillsTheNextHeartUpToThreeLives) {
    StartRunningRide();
    KQ_PlayerHandler* p = Player();
    struct Case {
        int livesBefore, livesAfter;
        int heartLit; // -1: none changes
    };
    for (Case c : {Case{1, 2, 1}, Case{2, 3, 2}, Case{3, 3, -1}}) {
        p->lives = c.livesBefore;
        // Lives are set directly, which does not touch the hearts, so the pictures are matched by
        // hand before the pickup.
        for (int i = 0; i < 3; ++i)
            Heart(i)->sprite = i < c.livesBefore ? ride->heartOn : ride->heartOff;
        // Silenced first, so that a sound left from the previous case cannot pass for this one's.
        ride->HeartAudioSource->Stop();
        GameObject* card = Pickup(PickupTags::Life, AtBike);
        Step();
        EXPECT_EQ(p->lives, c.livesAfter);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Heart(i)->sprite, i < c.livesAfter ? ride->heartOn : ride->heartOff)
                << "heart " << i << " from " << c.livesBefore << " lives";
        // Sound, effect and hiding come with every life pickup.
        EXPECT_TRUE(ride->HeartAudioSource->IsPlaying());
        EXPECT_TRUE(ride->lifeParticle->IsPlaying());
        Taken(card);
        Seconds(2.1f);
        EXPECT_TRUE(Shown(card));
        engine.Destroy(card);
    }
}

// The card is refused as a whole: no life, no sound, and it stays on the road instead of being
// hidden for two seconds.
TEST_F(Pickups, ALifeIsIgnoredWhileLifeBoolIsClear) {
    StartRunningRide();
    KQ_PlayerHandler* p = Player();
    p->lives = 1;
    p->LifeBool = false;
    GameObject* card = Pickup(PickupTags::Life, AtBike);
    Step();
    EXPECT_EQ(p->lives, 1);
    EXPECT_TRUE(Shown(card));
    EXPECT_FALSE(ride->HeartAudioSource->IsPlaying());
}

TEST_F(Pickups, APickupWithoutItsPartsNamesWhatIsMissingOnceAndStillWorks) {
    StartRunningRide();
    // Removes the gauge and all heart images while the ride runs, so the handler meets the gaps
    // only when a pickup needs them.
    ride->magnetImage.Reset();
    ride->lifes.clear();
    KQ_PlayerHandler* p = Player();
    p->lives = 1;
    Log::Capture capture;
    // Two rounds take the lives from 1 to 3 and show that a repeated gap is not reported again.
    for (int i = 0; i < 2; ++i) {
        GameObject* magnet = Pickup(PickupTags::Magnet, AtBike);
        // The card lies half a unit further on but still touches the bike, so both pickups are
        // handled in one step.
        GameObject* card = Pickup(PickupTags::Life, AtBike + Vector3(0, 0, 0.5f));
        Step();
        Taken(magnet);
        Taken(card);
    }
    EXPECT_TRUE(p->isMagnet);
    EXPECT_EQ(p->lives, 3);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "the ride has no magnet gauge"), 1);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "the ride has no heart image at index 1"), 1);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "magnet object"), 1); // the test bike has none
    // Three lines in all: the second life needs heart 2, also missing, and adds no line of its
    // own.
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 3u) << capture.ErrorText();
    // Without its gauge the magnet ends on time.
    Seconds(14.1f);
    EXPECT_FALSE(p->isMagnet);
}

TEST_F(Pickups, TheLifeCardsMoveOnEveryThirtySeconds) {
    StartRide();
    GameObject* holder = GameObject::Create("LifeCards");
    auto* cards = holder->AddComponent<LifeCardScript>();
    GameObject* one = Pickup(PickupTags::Life, {0, 0, 0});
    GameObject* two = Pickup(PickupTags::Life, {0, 0, 0});
    cards->LifeCard1 = one;
    cards->LifeCard2 = two;
    struct Case {
        float x, z;
    };
    // Each move adds 2000 to z, while x grows by one up to 6 and then stays. The second card
    // mirrors the first across x = 0.
    const Case cases[] = {{1, 3000},  {2, 5000},  {3, 7000},  {4, 9000},
                          {5, 11000}, {6, 13000}, {6, 15000}, {6, 17000}};
    Frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // 300 frames of 0.1 s make the 30 s; the single frame after them leaves room for rounding
        // in the summed time. The first case has no wait, as it checks the starting places.
        if (i > 0) Frames(300, 0.1f); // 30 s
        Frames(1, 0.1f);
        EXPECT_EQ(one->transform.Position(), Vector3(cases[i].x, 1, cases[i].z)) << i * 30 << " s";
        EXPECT_EQ(two->transform.Position(), Vector3(-cases[i].x, 1, cases[i].z)) << i * 30 << " s";
    }
}

} // namespace
