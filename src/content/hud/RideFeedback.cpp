/*
 * Creates the pictures, captions, particle effects and sounds that a ride uses as feedback, and
 * stores each in a field of the gameplay handler, which from then on decides when they show or
 * play. Build works in three independent parts: the HUD, the camera and the ride's own object. A
 * missing HUD or camera is logged and skips just its part, leaving those handler fields untouched,
 * while the sounds are made in either case. The small helpers above Build each make one kind of
 * object, and nothing here runs per frame.
 */
#include "content/hud/RideFeedback.h"

#include "content/audio/GameClips.h"
#include "content/hud/HudIcons.h"
#include "content/prefabs/RideParticles.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ride/KQ_DynamicScoreDisplayer.h"
#include "ride/KQ_GamePlayHandler.h"

#include <string>

namespace RideFeedback {
namespace {

constexpr int kHearts = 3;
const Vector4 kShade{0, 0, 0, 0.55f};

// Differs from the UiParts helper of the same name: the name comes before the parent, and the
// RectTransform is returned so that Picture and Caption can add to its object.
RectTransform* Element(const std::string& name, Transform* parent, const Vector2& anchor, const Vector2& size,
                       const Vector2& position, const Vector2& pivot = Vector2(0.5f)) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->pivot = pivot;
    rect->SetAnchored(anchor, size, position);
    return rect;
}

// Adds an Image to an existing element. The default white tint keeps the sprite's own colours,
// while the gauges tint one shared white disc differently for shade and fill. Raycasts are off, so
// a picture never takes a touch meant for a control.
Image* Picture(RectTransform* rect, std::shared_ptr<Sprite> sprite, const Vector4& colour = Vector4(1.f)) {
    auto* image = rect->gameObject->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = colour;
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

Text* Caption(RectTransform* rect, const std::string& words, int size, const Vector4& colour) {
    auto* text = rect->gameObject->AddComponent<Text>();
    text->SetText(words);
    text->fontSize = size;
    text->fontStyle = Text::FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = false;
    text->raycastTarget = false;
    text->color = colour;
    return text;
}

// A round gauge in the lower left: a dark disc, the fill that runs down clockwise from the top,
// and the pickup's picture on it. Hidden until its pickup. The fill is returned; its parent is
// the panel that the pickup shows and hides.
Image* Gauge(const std::string& name, Transform* hud, float x, const Vector4& colour,
             std::shared_ptr<Sprite> icon) {
    // Anchor and pivot are both the lower left corner, so x and 24 are plain margins. At 96 wide,
    // the magnet gauge at 24 ends at 120 and the nitro gauge at 132 leaves a gap of 12.
    RectTransform* panel = Element(name + "Gauge", hud, {0, 0}, {96, 96}, {x, 24}, {0, 0});
    Picture(panel, HudIcons::Disc(), kShade);
    // 84 inside 96 leaves a dark rim of 6 all round, and the shade also shows wherever the fill
    // has run down.
    RectTransform* fillRect =
        Element(name + "Fill", &panel->gameObject->transform, {0.5f, 0.5f}, {84, 84}, {0, 0});
    Image* fill = Picture(fillRect, HudIcons::Disc(), colour);
    fill->imageType = Image::ImageType::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = Image::RadialTop;
    // Made after the fill, so the picture stays visible on top of it at any fill amount.
    Picture(Element(name + "Icon", &panel->gameObject->transform, {0.5f, 0.5f}, {56, 56}, {0, 0}), icon);
    panel->gameObject->SetActive(false);
    return fill;
}

// `settings` is taken by value, so changing worldSpace here does not reach the caller. `at` is in
// the camera's local space: a z of 3 puts the effect 3 units ahead of it.
ParticleSystem* Effect(const std::string& name, Transform* camera, const Vector3& at,
                       ParticleSettings settings) {
    GameObject* o = GameObject::Create(name, camera);
    o->transform.SetLocalPosition(at);
    settings.worldSpace = false; // stays in view while the camera races along
    return o->AddComponent<ParticleSystem>(settings);
}

Ref<AudioSource> Sound(GameObject* owner, const std::string& name, const char* clip, float volume) {
    AudioSourceOptions o;
    o.name = name;
    o.clip = GameClips::Get(clip);
    o.volume = volume;
    return AudioSourceFactory::Create(owner, o);
}

} // namespace

void Build(KQ_GamePlayHandler& ride, GameObject* hud, GameObject* camera) {
    if (!hud) {
        Log::Error("RideFeedback: the ride has no HUD canvas; no hearts, gauges or pop-ups");
    } else {
        Transform* canvas = &hud->transform;
        // Hearts under the distance, lit for the lives left.
        ride.heartOn = HudIcons::HeartFull();
        ride.heartOff = HudIcons::HeartEmpty();
        // Emptied first, so building again for the same handler leaves three entries, not six.
        // With the pivot at the top left, the hearts start at x 24, 64 and 104, and 34 wide they
        // stand 6 apart. Their top at -102 just clears RideHud's distance label, which starts at
        // -66 and is 33.6 high.
        ride.lifes.clear();
        for (int i = 0; i < kHearts; ++i)
            ride.lifes.emplace_back(Picture(Element("Heart" + std::to_string(i), canvas, {0, 1}, {34, 34},
                                                    {24.f + i * 40.f, -102}, {0, 1}),
                                            ride.heartOn));

        ride.magnetImage = Gauge("Magnet", canvas, 24, Vector4(0.35f, 0.65f, 1, 1), HudIcons::Magnet());
        ride.NitroImage = Gauge("Nitro", canvas, 132, Vector4(1, 0.55f, 0.15f, 1), HudIcons::Nitro());
        auto caption = [&](const std::string& name, const std::string& words, float y,
                           const Vector4& colour) {
            RectTransform* rect = Element(name, canvas, {0.5f, 0.5f}, {600, 70}, {0, y});
            // The two captions are 50 apart at font size 48, so both can be up at once without
            // their words running into each other.
            Caption(rect, words, 48, colour);
            rect->gameObject->SetActive(false);
            return rect->gameObject;
        };
        ride.magnetText = caption("MagnetCaption", "COIN MAGNET!", 170, Vector4(0.45f, 0.75f, 1, 1));
        ride.nitroText = caption("NitroCaption", "NITRO!", 120, Vector4(1, 0.6f, 0.2f, 1));

        // Near-miss pop-ups above the bike; the displayer copies the template ten times.
        RectTransform* popUps = Element("NearMissPopUps", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
        popUps->gameObject->AddComponent<KQ_DynamicScoreDisplayer>();
        Caption(Element("PopUp", &popUps->gameObject->transform, {0.5f, 0.5f}, {300, 60}, {0, -40}), "+0", 40,
                Vector4(1, 0.84f, 0.25f, 1));
    }

    if (!camera) {
        Log::Error("RideFeedback: the ride has no camera; no pickup effects");
    } else {
        Transform* view = &camera->transform;
        ParticleSystem* coins = Effect("CoinEffect", view, {0.6f, -0.6f, 3}, RideParticles::CoinSparkle());
        coins->gameObject->AddComponent<Animator>(); // rebound on every coin, so it starts again
        ride.coinParticle = coins;
        ride.lifeParticle = Effect("LifeEffect", view, {0, -0.4f, 3}, RideParticles::LifeBurst());
        ride.nitroParticle = Effect("NitroEffect", view, {0, 0, 4}, RideParticles::NitroRush());
    }

    // The sources belong to the ride's object rather than the camera or the HUD, so they exist
    // even when both are missing.
    GameObject* sounds = ride.gameObject;
    ride.CoinAudioSource = Sound(sounds, "Coin Sound", "coin", 0.6f);
    ride.HeartAudioSource = Sound(sounds, "Heart Sound", "heart", 0.8f);
    ride.CrachAudioSource = Sound(sounds, "Crash Sound", "crash", 1);
    ride.PicUpAudioSource = Sound(sounds, "Pickup Sound", "pickup", 0.8f);
    ride.NitroAudioSource = Sound(sounds, "Nitro Sound", "nitro", 0.7f);
}

} // namespace RideFeedback
