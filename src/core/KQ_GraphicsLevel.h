#pragma once
// The graphics and controls settings: quality buttons (each instance stands for one level and
// lights up while that level is in use), a quality stepper, the controller-type choice, a
// master volume slider and a close button. Every instance applies the saved quality level and
// controller type when it is created ("QualityLevel", "ControllerType"; a fresh install gets
// Medium and controller type 0).

#include "platform/engine/Engine.h"

#include <vector>

class Button;
class Image;
class Slider;
class Text;

class KQ_GraphicsLevel : public Component {
    PR_COMPONENT(KQ_GraphicsLevel, Component)
public:
    enum class graphicsLevel { Low = 0, Medium = 1, High = 2 };

    // The highlight of the button whose level is in use.
    static constexpr Vector4 HighlightColor{0.667f, 1.f, 0.f, 1.f};

    graphicsLevel _graphicsLevel = graphicsLevel::Medium;
    Ref<Button> button; // on the same object; found at creation
    Vector4 defButtonColor{1.f};
    Ref<Slider> soundSlider;
    int Counter = 0; // the stepper: 1 Low, 2 Medium, 3 High
    Ref<Text> Quality_Text;
    std::vector<Ref<Image>> controllerImages; // the first child of each is its selection mark

    void SetQualityLevel(int i);
    void SetControllerType(int i);
    // The stepper: 0 one step up, anything else one step down.
    void Quality(int num);
    void OnClick();
    void SetSound();
    void Close();

    void Awake() override;
    void Update() override;
};
