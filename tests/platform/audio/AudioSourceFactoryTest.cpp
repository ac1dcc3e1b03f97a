/*
 * Creates audio sources from a set of options and checks the object, settings and lifetime that
 * result. Each sound sits on its own child of the owner, so a finished sound can be removed while
 * the owner stays. Time moves only through Frames, at 60 steps a second, so a clip's length fixes
 * the frame on which it ends.
 */
#include "AudioTestKit.h"

#include "platform/audio/AudioSourceFactory.h"
#include "platform/log/Log.h"

namespace {

TEST_F(AudioScene, FactoryBuildsANamedSourceOnAChildObject) {
    GameObject* handler = GameObject::Create("handler");
    // Moved away from the origin so that the position check below shows the child sitting where
    // its owner is.
    handler->transform.SetPosition({1, 2, 3});
    AudioSourceOptions o;
    o.name = "GamePlay Soundtrack";
    o.clip = ToneClip(0.5);
    o.volume = 0.35f;
    o.loop = true;
    o.playNow = true;
    o.ignoreListenerPause = true;
    o.ignoreListenerVolume = true;
    AudioSource* s = AudioSourceFactory::Create(handler, o);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject->GetName(), "GamePlay Soundtrack");
    EXPECT_EQ(s->gameObject->Parent(), handler);
    EXPECT_EQ(s->transform->Position(), Vector3(1, 2, 3));
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->spatialBlend, 0.f); // no distance range: a plain stereo sound
    // With the master volume at zero, only a source that ignores it keeps its own 0.35.
    AudioListener::SetVolume(0);
    EXPECT_FLOAT_EQ(s->EffectiveGain(), 0.35f);
    // 90 frames are 1.5 seconds, three times the clip, so it can still be playing only because it
    // loops.
    Frames(90);
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioScene, FactoryMakesRangedSoundsPositionalAndKeepsQuietOnesQuiet) {
    GameObject* car = GameObject::Create("car");
    AudioSourceOptions o;
    o.name = "Engine Sound";
    o.clip = ToneClip(1.0);
    // Giving a distance range is what makes the sound positional. playNow is left unset, so it
    // must stay quiet now and in the frames that follow.
    o.minDistance = 2;
    o.maxDistance = 5;
    AudioSource* s = AudioSourceFactory::Create(car, o);
    EXPECT_EQ(s->spatialBlend, 1.f);
    EXPECT_FALSE(s->IsPlaying());
    Frames(5);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioScene, FactoryOneOffSoundGoesWhenItEnds) {
    GameObject* popup = GameObject::Create("popup");
    AudioSourceOptions o;
    o.name = "near miss";
    o.clip = ToneClip(0.25);
    o.playNow = true;
    o.destroyWhenFinished = true;
    // The Ref turns false once its object is destroyed, so it can be tested after the sound is
    // gone, when a plain pointer would dangle.
    Ref<GameObject> holder(AudioSourceFactory::Create(popup, o)->gameObject);
    // 0.25 seconds last 15 frames: after 14 the object is still there, and the next one removes
    // it.
    Frames(14);
    EXPECT_TRUE(holder);
    Frames(1);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(popup->IsAlive());
}

TEST_F(AudioScene, FactoryInsideASceneBuildStartsWhenTheSceneWakes) {
    // Until the batch ends the new objects are not awake, so playNow has to wait for EndBatch.
    engine.BeginBatch();
    GameObject* handler = GameObject::Create("handler");
    AudioSourceOptions o;
    o.clip = ToneClip(1.0);
    o.playNow = true;
    AudioSource* s = AudioSourceFactory::Create(handler, o);
    EXPECT_FALSE(s->IsPlaying());
    engine.EndBatch();
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(AudioScene, FactoryReportsWhatItCannotDo) {
    Log::Capture capture;
    AudioSourceOptions o;
    o.name = "orphan";
    EXPECT_EQ(AudioSourceFactory::Create(nullptr, o), nullptr);
    GameObject* owner = GameObject::Create("owner");
    o.playNow = true;
    o.destroyWhenFinished = true;
    Ref<GameObject> holder(AudioSourceFactory::Create(owner, o)->gameObject);
    Frames(1);
    EXPECT_FALSE(holder); // nothing to play: gone at once
    // Two errors in total: the missing owner, for which no source is made, and the missing clip,
    // for which one is made and then removed.
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 2u);
}

} // namespace
