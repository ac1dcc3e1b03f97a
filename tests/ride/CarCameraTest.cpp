// The chase camera: its opening glide, its place behind the bike, that it never turns with the
// bike, and the listener that follows the bike's lane.

#include "ride/RideFixture.h"

#include "platform/audio/AudioListener.h"

#include <cmath>

namespace {

struct ChaseCamera : RideFixture {
    ChaseCamera() { options.chaseCamera = true; }
    CarCamera* Chase() const { return eye->GetComponent<CarCamera>(); }
    Vector3 At() const { return eye->transform.Position(); }
    GameObject* Listener() const { return Chase()->audioListener.Get(); }
    // Runs until the glide is over and the camera has turned to its riding pitch.
    void Settle() { Frames(6 * 60); }
};

TEST_F(ChaseCamera, GlidesDownTheRoadForOneAndAHalfSecondsWhateverTheBikeDoes) {
    StartRide();
    // The first frame finds the bike and stands at the opening place.
    EXPECT_EQ(At(), Vector3(2, 1, 55));
    EXPECT_LT(Math::Angle(eye->transform.Rotation(), Math::Euler(0, -10, 0)), 0.01f);
    float start = Time::TimeSinceLevelLoad();
    while (Time::TimeSinceLevelLoad() + 1.f / 60 < 1.5f) {
        ride->player->transform.SetPositionAndRotation({-4, 3, ride->player->transform.Position().z + 2},
                                                       Math::Euler(0, Time::TimeSinceLevelLoad() * 90, 0));
        Frames(1);
        EXPECT_NEAR(At().z, 55 + 3 * (Time::TimeSinceLevelLoad() - start), 1e-3f);
        EXPECT_EQ(At().x, 2.f);
        EXPECT_EQ(At().y, 1.f);
    }
    Frames(2);
    EXPECT_LT(At().z, ride->player->transform.Position().z) << "after the glide it sits behind the bike";
}

TEST_F(ChaseCamera, SitsSixBehindTheBikeAndTenInBombMode) {
    struct Case {
        int mode;
        float distance;
    };
    for (Case c : {Case{0, 6}, Case{2, 6}, Case{3, 10}}) {
        options.mode = c.mode;
        StartRide();
        Settle();
        ride->player->transform.SetPosition({3.5f, 0.7f, 200});
        Frames(1);
        EXPECT_EQ(Chase()->distance, c.distance) << c.mode;
        // Along its pitched line of sight: the height is the camera's own, the gap is the rest.
        float pitch = 10 * Math::Deg2Rad;
        EXPECT_NEAR(200 - At().z, c.distance * std::cos(pitch), 0.02f) << c.mode;
        EXPECT_EQ(At().y, 2.f) << "the bike's height is ignored";
        EXPECT_NEAR(At().x, 3.5f, 1e-3f);
    }
}

TEST_F(ChaseCamera, NeverTurnsWithTheBike) {
    StartRide();
    Settle();
    for (float yaw : {0.f, 35.f, -80.f, 180.f}) {
        ride->player->transform.SetPositionAndRotation({-2, 0, 300 + yaw}, Math::Euler(0, yaw, 0));
        Frames(30);
        Vector3 forward = eye->transform.Forward();
        EXPECT_NEAR(forward.x, 0, 1e-3f) << yaw;
        EXPECT_NEAR(std::asin(-forward.y) * Math::Rad2Deg, 10, 0.05f) << "pitched down " << yaw;
        EXPECT_NEAR(At().x, -2, 1e-2f) << yaw;
        EXPECT_LT(At().z, 300 + yaw) << yaw;
    }
}

// The listener takes over from any on the camera and always has the bike's x, the camera's y
// and z: the sound pans with the bike's lane, in the glide and after it.
TEST_F(ChaseCamera, TheListenerKeepsTheBikesLane) {
    StartRide();
    EXPECT_EQ(eye->GetComponent<AudioListener>(), nullptr);
    ASSERT_NE(Listener(), nullptr);
    EXPECT_EQ(Listener()->transform.Parent(), &eye->transform);
    EXPECT_NE(Listener()->GetComponent<AudioListener>(), nullptr);
    for (int frame = 0; frame < 4 * 60; ++frame) {
        float x = std::sin(frame * 0.05f) * 6;
        ride->player->transform.SetPosition({x, 0, frame * 0.5f});
        Frames(1);
        Vector3 ears = Listener()->transform.Position();
        ASSERT_NEAR(ears.x, x, 1e-4f) << frame;
        ASSERT_NEAR(ears.y, At().y, 1e-4f) << frame;
        ASSERT_NEAR(ears.z, At().z, 1e-4f) << frame;
    }
}

// A camera told the ride is over drifts on at its last pace, never backward, and stands still
// while the game is slowed.
TEST_F(ChaseCamera, AtGameOverItDriftsOnAtItsLastPaceUnlessTheGameIsSlowed) {
    struct Case {
        float timeScale;
        bool drifts;
    };
    for (Case c : {Case{1, true}, Case{0.5f, false}}) {
        StartRide();
        Settle();
        for (int i = 0; i < 10; ++i) {
            ride->player->transform.SetPosition({1, 0, 100 + i * 0.25f});
            Frames(1);
        }
        float pace = Chase()->currentT;
        ASSERT_NEAR(pace, 0.25f, 1e-3f);
        Chase()->gameover = true;
        Time::SetTimeScale(c.timeScale);
        ride->player->transform.SetPosition({1, 0, 0}); // far back: the camera does not follow
        float z = At().z;
        Frames(10);
        EXPECT_NEAR(At().z, c.drifts ? z + 10 * pace : z, 1e-3f) << c.timeScale;
        if (c.drifts) {
            EXPECT_EQ(At().x, 0.f);
        }
        Time::SetTimeScale(1);
    }
}

} // namespace
