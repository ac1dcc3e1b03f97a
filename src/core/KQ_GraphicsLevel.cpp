/*
 * Applies, saves and shows the choices of the settings panel. Awake fills in missing preferences
 * and then passes the saved values through the setters that are also registered as operations, so
 * a start and a later choice take one path. SetQualityLevel and Quality both apply and save a
 * level, while OnClick applies its own without saving it. Update reads the level in use back from
 * QualitySettings, so instances need no link to one another for the highlight to move.
 */
#include "core/KQ_GraphicsLevel.h"

#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/log/Check.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>

PR_DESCRIBE(KQ_GraphicsLevel) {
    type.Operation("SetQualityLevel", &KQ_GraphicsLevel::SetQualityLevel);
    type.Operation("SetControllerType", &KQ_GraphicsLevel::SetControllerType);
    type.Operation("Quality", &KQ_GraphicsLevel::Quality);
    type.Operation("OnClick", &KQ_GraphicsLevel::OnClick);
    type.Operation("SetSound", &KQ_GraphicsLevel::SetSound);
    type.Operation("Close", &KQ_GraphicsLevel::Close);
}

void KQ_GraphicsLevel::Awake() {
    button = GetComponent<Button>();
    PreferenceStore& prefs = PreferenceStore::Current();
    if (!prefs.HasKey(PrefKeys::ControllerType)) prefs.SetInt(PrefKeys::ControllerType, 0);
    if (!prefs.HasKey(PrefKeys::QualityLevel)) prefs.SetInt(PrefKeys::QualityLevel, 1);
    int quality = prefs.GetInt(PrefKeys::QualityLevel, 1);
    // With three levels the range is 0 to 2: a saved 7 becomes 2 and a saved -1 becomes 0.
    int nearest = std::clamp(quality, 0, QualitySettings::LevelCount() - 1);
    if (nearest != quality) {
        // Damaged or from another version: the nearest level is applied and saved, so the next
        // panel finds a level that exists.
        Log::Error("saved QualityLevel ", quality, " is not a quality level (0 Low .. ",
                   QualitySettings::LevelCount() - 1, " High); using ",
                   QualitySettings::Names()[static_cast<size_t>(nearest)]);
    }
    SetQualityLevel(nearest);
    SetControllerType(prefs.GetInt(PrefKeys::ControllerType, 0));
}

void KQ_GraphicsLevel::SetQualityLevel(int i) {
    QualitySettings::SetQualityLevel(i);
    PreferenceStore::Current().SetInt(PrefKeys::QualityLevel, i);
    SoundManager::PlayClick();
}

void KQ_GraphicsLevel::SetControllerType(int i) {
    PreferenceStore::Current().SetInt(PrefKeys::ControllerType, i);
    for (size_t j = 0; j < controllerImages.size(); ++j) {
        Image* image = controllerImages[j].Get();
        // A skipped entry still counts in j, so the marks after it keep their controller numbers.
        if (!image) continue;
        const auto& children = image->transform->Children();
        if (children.empty()) continue;
        children.front()->gameObject->SetActive(static_cast<int>(j) == i);
    }
    SoundManager::PlayClick();
}

void KQ_GraphicsLevel::Quality(int num) {
    // From the initial 0, one step up gives 1, which is level 0, Low. A step up from 3 gives 4,
    // and the step back down lands on 3 and applies High again.
    Counter += num == 0 ? 1 : -1;
    // Beyond either end the counter moves on without any other effect.
    if (Counter >= 1 && Counter <= 3) {
        static const char* names[] = {"Low", "Medium", "High"};
        int level = Counter - 1;
        if (Text* text = Quality_Text.Get()) text->SetText(names[level]);
        PreferenceStore::Current().SetInt(PrefKeys::QualityLevel, level);
        QualitySettings::SetQualityLevel(level);
    }
    Log::Plain("    if (Counter == 1) f  : :  ", Counter);
}

void KQ_GraphicsLevel::OnClick() {
    QualitySettings::SetQualityLevel(static_cast<int>(_graphicsLevel));
}

void KQ_GraphicsLevel::Update() {
    // An instance without a button (the panel's own) has nothing to light up.
    Button* b = button.Get();
    Graphic* image = b ? (b->targetGraphic ? b->targetGraphic.Get() : b->GetComponent<Graphic>()) : nullptr;
    if (!image) return;
    // The default colour goes on first, so a button loses its highlight in the first update after
    // another level is applied.
    image->color = defButtonColor;
    if (QualitySettings::GetQualityLevel() == static_cast<int>(_graphicsLevel)) image->color = HighlightColor;
}

void KQ_GraphicsLevel::SetSound() {
    Slider* slider = soundSlider.Get();
    // Checked first because both the live volume and the saved one are read through this pointer.
    PR_REQUIRE(slider, "KQ_GraphicsLevel on '", gameObject->GetName(), "' has no volume slider");
    AudioListener::SetVolume(slider->Value());
    PreferenceStore::Current().SetFloat(PrefKeys::Sound, slider->Value());
    SoundManager::PlayClick();
}

void KQ_GraphicsLevel::Close() {
    // The object is hidden, not destroyed, so Counter and the references are kept.
    gameObject->SetActive(false);
    SoundManager::PlayClick();
}
