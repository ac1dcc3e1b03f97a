// The follow camera of the checkpoint ride.

#include "checkpoint/CameraFollow.h"
#include "CheckpointFixture.h"

TEST_F(CheckpointFixture, FollowCameraKeepsItsOffsetAlongTheTrackOnly) {
    CameraFollow* cam = nullptr;
    // Build calls this while StartRide loads the scene, so it has to be set first; cam is null
    // until then.
    extras = [&] {
        GameObject* eye = GameObject::Create("Camera");
        eye->transform.SetPosition({1, 4, 0});
        cam = eye->AddComponent<CameraFollow>();
    };
    StartRide();
    auto* rb = bike->GetComponent<Rigidbody>();
    rb->isKinematic = true;
    bike->transform->SetPosition({5, 2, 100});
    Frames(2);
    ASSERT_TRUE(cam->Started());
    EXPECT_EQ(cam->target.Get(), bike->gameObject);
    Vector3 p = cam->transform->Position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 4);
    // The camera keeps 14 units behind the bike: 100 - 14 = 86 here and 150 - 14 = 136 below. The
    // 40 units between their starting places do not count.
    EXPECT_FLOAT_EQ(p.z, 86);

    bike->transform->SetPosition({-3, 0, 150});
    Frames(1);
    EXPECT_FLOAT_EQ(cam->transform->Position().z, 136);
    EXPECT_FLOAT_EQ(cam->transform->Position().x, 1);

    // Finished: it drifts forward at 14 units a second whatever the bike does.
    cam->isFinished = true;
    // 60 frames of 1/60 s add 14 units to 136.
    Frames(60);
    EXPECT_NEAR(cam->transform->Position().z, 150, 1e-2);
}
