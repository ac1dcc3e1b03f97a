#pragma once
// A value between minValue and maxValue (0..1 unless set), shown by stretching a fill
// rectangle and moving a handle, and set by pressing and dragging on the slider or with
// left/right (up/down when vertical) while it has the keyboard focus.

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <string>

class Slider : public Selectable {
    PR_COMPONENT(Slider, Selectable)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;   // stretched from the start to the value
    Ref<RectTransform> handleRect; // placed at the value; its parent is the drag area
    Event<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // Binds the change to a named operation of `target`, which gets the value when it takes one
    // argument.
    void BindOperation(Component* target, const std::string& operation);

    void Awake() override;
    void Drag(const Vector2& screen) override;
    bool Move(const Vector2& direction) override;
    void UpdateVisuals(bool highlighted) override;

protected:
    void PressStarted(const Vector2& screen) override { Drag(screen); }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    bool Horizontal() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float value = 0;
};
