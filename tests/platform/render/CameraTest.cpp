/*
 * Checks Camera's conversions between world, viewport and screen space, its aspect ratio, the
 * choice of main camera and the order in which cameras draw. The projection tests go from a point
 * to the screen and back, so both directions must agree. The others change cameras or the screen
 * and read the result directly, or run a frame where destruction or drawing has to take effect.
 * The screen is 1280 by 720 unless a test resizes it.
 */
#include "RenderFixture.h"

#include "platform/log/Log.h"

namespace {

class CameraTest : public RenderFixture {};

TEST_F(CameraTest, PointsInFrontLandInsideTheViewportAndRaysFindThemAgain) {
    Camera* cam = MakeCamera({0, 1, -5});
    cam->transform->SetRotation(Math::Euler(10, 20, 0));
    struct Case {
        // Despite its name this is in the camera's local space, with z as the depth in front of
        // it. The loop turns it into a true world position.
        Vector3 world;
    };
    for (const Case& c : {Case{{0, 0, 5}}, Case{{3, 2, 10}}, Case{{-1, -0.5f, 2}}, Case{{0.2f, 1.1f, 200}}}) {
        // Put the point in front of the turned camera.
        Vector3 world = cam->transform->TransformPoint(c.world);
        Vector3 s = cam->WorldToScreenPoint(world);
        SCOPED_TRACE(::testing::Message() << "screen " << s.x << "," << s.y << "," << s.z);
        EXPECT_GE(s.x, 0.f);
        EXPECT_LE(s.x, 1280.f);
        EXPECT_GE(s.y, 0.f);
        EXPECT_LE(s.y, 720.f);
        // The screen point's z is the depth along the camera's forward axis, in world units. The
        // tolerance grows with depth, to 0.2 for the point at 200.
        EXPECT_NEAR(s.z, c.world.z, 1e-3f * c.world.z);

        ViewRay ray = cam->ScreenPointToRay({s.x, s.y});
        Vector3 toPoint = world - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.f);
        // Taking away the part of toPoint that lies along the ray leaves its sideways miss, which
        // must stay within a thousandth of the distance.
        EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f * glm::length(toPoint));
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_LT(glm::length(back - world), 1e-3f * glm::length(toPoint));
    }
}

TEST_F(CameraTest, ScreenAxesRunRightAndUpFromTheBottomLeft) {
    Camera* cam = MakeCamera();
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    // Half of 1280 and half of 720: a point straight ahead falls on the middle of the screen.
    EXPECT_NEAR(centre.x, 640.f, 1e-2f);
    EXPECT_NEAR(centre.y, 360.f, 1e-2f);
    Vector3 upRight = cam->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, centre.x);
    EXPECT_GT(upRight.y, centre.y);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0.f) << "a point behind has negative depth";
    // A 60-degree field of view: the top edge at depth 10 is 10 * tan(30°) up.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 10 * std::tan(30 * Math::Deg2Rad), 10}).y, 1.f, 1e-4f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilTheGameFixesIt) {
    Camera* cam = MakeCamera();
    EXPECT_NEAR(cam->Aspect(), 1280.f / 720.f, 1e-5f);
    Screen::SetSize(1000, 1000);
    EXPECT_NEAR(cam->Aspect(), 1.f, 1e-5f);
    cam->SetAspect(1.7777778f);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.7777778f);
    {
        Log::Capture capture;
        // Zero and NaN are refused with an error each, and the ratio set before stays in force.
        cam->SetAspect(0);
        cam->SetAspect(std::nanf(""));
        EXPECT_EQ(capture.Count(Log::Channel::Error, "aspect ratio"), 2);
    }
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.7777778f);
    // The fixed shape stretches the picture: x at the screen edge still maps to the edge.
    Vector3 edge = cam->ViewportToWorldPoint({1, 0.5f, 10});
    EXPECT_NEAR(cam->WorldToViewportPoint(edge).x, 1.f, 1e-4f);
    // The screen is still 1000 by 1000, so following it again gives 1, not the ratio the test
    // began with.
    cam->ResetAspect();
    EXPECT_NEAR(cam->Aspect(), 1.f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* other = MakeCamera({}, "Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* main = MakeCamera({0, 2, 0});
    EXPECT_EQ(Camera::Main(), main);
    // Disabling the component and deactivating its object are tried separately, since either one
    // alone must take the camera out of the running.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main->SetEnabled(true);
    main->gameObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main->gameObject->SetActive(true);
    EXPECT_EQ(Camera::Main(), main);
    engine.Destroy(main->gameObject);
    // The destroyed camera is checked for only after a frame has run.
    Frame();
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

TEST_F(CameraTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera* overlayCam = MakeCamera({}, "Untagged");
    // The overlay camera is created first but has the higher depth, so the pass order below can
    // come only from depth: -1 before 5.
    overlayCam->depth = 5;
    overlayCam->clearFlags = CameraClear::DepthOnly;
    overlayCam->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    Camera* main = MakeCamera();
    main->depth = -1;
    Frame();
    const RenderFrame& f = renderer().LastFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].clear, CameraClear::Sky);
    EXPECT_EQ(f.passes[1].clear, CameraClear::DepthOnly);
    EXPECT_EQ(f.passes[1].rect, Vector4(0.5f, 0.5f, 0.5f, 0.5f));
    // The rect halves both sides, 640 by 360, which leaves the ratio as it was.
    EXPECT_NEAR(overlayCam->Aspect(), 1280.f / 720.f, 1e-5f);
}

} // namespace
