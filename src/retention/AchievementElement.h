#pragma once
// One row of the achievements screen: the achievement's header, its state (locked, unlocked,
// claimed), its reward, icon and progress, and the claim button, shown exactly while the
// achievement is unlocked and not yet claimed. Claiming pays the reward once, in the same
// store transaction that marks the achievement claimed.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>

class Animator;
class Button;
class Image;
class Slider;
class Text;

class AchievementElement : public Component {
    PR_COMPONENT(AchievementElement, Component)
public:
    std::string animatorTriggerFadeAnimationName = "Fade";
    bool playAnimationInStart = false;
    Ref<Animator> animator; // found on the row when it fades
    int32_t achievementID = 0;
    Ref<Text> header;
    Ref<Text> state;
    Ref<Text> rewardText;
    Ref<Image> icon;
    Ref<Slider> progressBar;
    Ref<Button> claimButton; // may be missing: the row then shows no claim control
    Ref<Text> progressText;  // "3 / 10", when there is one

    int32_t GetAchievementID() const { return achievementID; }
    int32_t SetAchievementID(int32_t id) { return achievementID = id; }
    bool SetAnimationState(bool play) { return playAnimationInStart = play; }

    // Backed by the saved keys "isUnlocked" + id and "isAchievementClaimed" + id.
    bool IsUnlocked() const;
    void SetUnlocked(bool unlocked);
    bool IsClaimed() const;
    void SetClaimed(bool claimed);

    void Fade();
    void OnAchivementClaimed();
    // Brings the texts, the progress and the claim button in line with the saved state.
    void Refresh();

    void Start() override;
    void OnEnable() override;

private:
    EventConnection clicked;
};
