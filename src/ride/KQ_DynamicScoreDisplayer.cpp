/*
 * Shows near-miss bonuses through a fixed ring of text copies and a growing pool of sound sources.
 * OnEnable subscribes to the player handler's near-miss event, which leads to DisplayScore. Start
 * must have built the copies before a pop-up can appear. DisplayScore picks the next copy and
 * restarts the shared timer; Update keeps that copy opaque while the timer runs and fades the
 * others.
 */
#include "ride/KQ_DynamicScoreDisplayer.h"

#include "core/Singleton.h"
#include "core/TemplateSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceFactory.h"
#include "platform/engine/Math.h"
#include "platform/log/Check.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ride/KQ_PlayerHandler.h"

#include <algorithm>
#include <string>

PR_DESCRIBE(KQ_DynamicScoreDisplayer) {
    type.Operation("DisplayScore", &KQ_DynamicScoreDisplayer::DisplayScore);
}

namespace {
// How fast a pop-up fades, per second.
constexpr float kFadeRate = 10;

// A copy of the template's object: its layout, its placement and its text settings.
Text* CopyOf(Text& original, Transform* parent, int number) {
    // Only the placement, the RectTransform and the listed text fields are carried over. A new
    // text setting used by the template has to be added here to reach the pop-ups.
    GameObject* source = original.gameObject;
    GameObject* copy = GameObject::Create(source->GetName() + " " + std::to_string(number), parent);
    copy->transform.SetLocalPosition(source->transform.LocalPosition());
    copy->transform.SetLocalRotation(source->transform.LocalRotation());
    copy->transform.SetLocalScale(source->transform.LocalScale());
    if (RectTransform* from = source->GetComponent<RectTransform>()) {
        auto* to = copy->AddComponent<RectTransform>();
        to->anchorMin = from->anchorMin;
        to->anchorMax = from->anchorMax;
        to->pivot = from->pivot;
        to->sizeDelta = from->sizeDelta;
        to->anchoredPosition = from->anchoredPosition;
    }
    auto* text = copy->AddComponent<Text>();
    text->text = original.text;
    text->fontSize = original.fontSize;
    text->fontStyle = original.fontStyle;
    text->alignment = original.alignment;
    text->wrap = original.wrap;
    text->lineSpacing = original.lineSpacing;
    text->bestFit = original.bestFit;
    text->bestFitMinSize = original.bestFitMinSize;
    text->bestFitMaxSize = original.bestFitMaxSize;
    text->raycastTarget = original.raycastTarget;
    text->color = original.color;
    return text;
}
} // namespace

KQ_DynamicScoreDisplayer* KQ_DynamicScoreDisplayer::Instance() {
    return RegisteredOrFound<KQ_DynamicScoreDisplayer>();
}

void KQ_DynamicScoreDisplayer::OnEnable() {
    nearMiss = KQ_PlayerHandler::OnNearMiss.Connect([this](KQ_PlayerHandler*, int score, int side) {
        // Side 0 is left and 1 is right; any other value lands in the centre.
        DisplayScore(score, side == 0 ? LeftOffset : side == 1 ? RightOffset : CentreOffset);
    });
}

void KQ_DynamicScoreDisplayer::OnDisable() {
    // The handler captures this object, so the connection must not outlive the time it is enabled.
    nearMiss.Disconnect();
}

void KQ_DynamicScoreDisplayer::OnDestroy() {
    Ref<KQ_DynamicScoreDisplayer>& registered =
        gameObject->GetEngine().Context().Registered<KQ_DynamicScoreDisplayer>();
    // Clears the slot only if it holds this displayer, so destroying another one leaves the
    // registration alone.
    if (registered.Get() == this) registered.Reset();
}

void KQ_DynamicScoreDisplayer::Start() {
    // Two sources for the near-miss sound, made now rather than mid-ride: passes on both sides in
    // one step play at once.
    if (const auto& clip = TemplateSettings::Instance().nearMissAudioClip)
        for (int i = 0; i < 2; ++i)
            MakeNearMissSource(clip, false);
    // The template is the first text among the children (inactive ones too: it may be hidden).
    scoreText = gameObject->GetComponentInChildren<Text>(true);
    Text* original = scoreText.Get();
    PR_REQUIRE(original, "KQ_DynamicScoreDisplayer on '", gameObject->GetName(),
               "' has no template text among its children: near misses show no pop-up");
    original->gameObject->SetActive(false);
    scoreTexts.clear();
    for (int i = 0; i < PopUpCount; ++i) {
        Text* copy = CopyOf(*original, transform, i);
        // Copies start transparent but active, so showing one later only takes a change of alpha.
        copy->color.w = 0;
        copy->gameObject->SetActive(true);
        scoreTexts.emplace_back(copy);
    }
    timer = 0;
    // All copies take the template's placement, so the first one's position serves as home for the
    // whole ring.
    defPos = scoreTexts.front()->transform->Position();
}

void KQ_DynamicScoreDisplayer::DisplayScore(int32_t score, float offset) {
    // Steps through the ring and wraps from 9 to 0. As index starts at 0, the first pop-up shown
    // is number 1. The size check below covers a ring that has not been built.
    index = index >= PopUpCount - 1 ? 0 : index + 1;
    if (index < static_cast<int32_t>(scoreTexts.size()))
        if (Text* popUp = scoreTexts[static_cast<size_t>(index)].Get()) {
            std::string text = "+";
            popUp->SetText(text += std::to_string(score));
            // Placed from defPos each time rather than from its current position, so offsets don't
            // add up when a copy is reused.
            popUp->transform->SetPosition(Vector3(defPos.x + offset, defPos.y, defPos.z));
        }
    timer = lifeTime;
    // Heard at full volume even while the ride's sound fades in, and through a pause.
    const auto& clip = TemplateSettings::Instance().nearMissAudioClip;
    // Checked only after the text is set and the timer started, so a missing sound does not cost
    // the pop-up.
    PR_REQUIRE(clip, "the settings have no near-miss sound: the pop-ups are silent");
    nearMissSound = NearMissSource(clip);
}

AudioSource* KQ_DynamicScoreDisplayer::NearMissSource(const AudioClipPtr& clip) {
    for (Ref<AudioSource>& kept : nearMissSources)
        if (AudioSource* source = kept.Get(); source && !source->IsPlaying() && source->clip == clip) {
            source->Play();
            return source;
        }
    return MakeNearMissSource(clip, true);
}

AudioSource* KQ_DynamicScoreDisplayer::MakeNearMissSource(const AudioClipPtr& clip, bool play) {
    AudioSourceOptions sound;
    sound.name = clip->Name();
    sound.clip = clip;
    sound.volume = 1;
    sound.playNow = play;
    sound.destroyWhenFinished = false; // kept for the next near miss
    sound.ignoreListenerPause = true;
    sound.ignoreListenerVolume = true;
    AudioSource* made = AudioSourceFactory::Create(gameObject, sound);
    // Every source made is remembered, both those prepared in Start and those added when none was
    // idle.
    if (made) nearMissSources.push_back(made);
    return made;
}

void KQ_DynamicScoreDisplayer::Update() {
    float dt = Time::DeltaTime();
    if (timer > 0) timer -= dt;
    timer = Math::Clamp(timer, 0, lifeTime);
    // Each frame removes a share of the remaining alpha: at 0.02 seconds that is 0.2, so 1 becomes
    // 0.8, then 0.64. The clamp stops a frame longer than 0.1 seconds from pushing alpha below
    // zero.
    for (auto& ref : scoreTexts)
        if (Text* popUp = ref.Get()) popUp->color.w += (0 - popUp->color.w) * Math::Clamp01(dt * kFadeRate);
    // Must follow the fade loop, which has just dimmed this copy as well; setting alpha back to 1
    // holds the newest one until the timer runs out.
    if (timer > 0 && index < static_cast<int32_t>(scoreTexts.size()))
        if (Text* current = scoreTexts[static_cast<size_t>(index)].Get()) current->color.w = 1;
}
