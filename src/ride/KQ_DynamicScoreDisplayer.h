#pragma once
// The near-miss pop-up: "+" and the bonus, on the side of the pass, with the near-miss sound.
// Ten pop-ups copied from a template text take turns; the newest stays for a second, then
// fades within a few frames, while older ones fade at once.

#include "platform/audio/AudioClip.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <vector>

class AudioSource;
class Text;

class KQ_DynamicScoreDisplayer : public Component {
    PR_COMPONENT(KQ_DynamicScoreDisplayer, Component)
public:
    static constexpr int PopUpCount = 10;
    // Horizontal offsets of a pass on the left, on the right and in the centre.
    static constexpr float LeftOffset = -75, RightOffset = 75, CentreOffset = 0;

    // The registered displayer, or the one found in the scene.
    static KQ_DynamicScoreDisplayer* Instance();

    Ref<Text> scoreText;
    std::vector<Ref<Text>> scoreTexts;
    int32_t index = 0;
    float lifeTime = 1;
    float timer = 0;
    Vector3 defPos{0.f};
    Ref<AudioSource> nearMissSound;

    // Shows "+score", `offset` canvas units beside the pop-ups' home, and plays the sound.
    void DisplayScore(int32_t score, float offset);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The sound of one near miss, on a source that has finished its last one when there is
    // such a source: a ride full of near misses makes a few sources, not one each.
    AudioSource* NearMissSource(const AudioClipPtr& clip);
    AudioSource* MakeNearMissSource(const AudioClipPtr& clip, bool play);

    EventConnection nearMiss;
    std::vector<Ref<AudioSource>> nearMissSources;
};
