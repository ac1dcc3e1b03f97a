#pragma once
// A number of the results screen that counts up on "GetNumber": it reads the number its text
// shows, then counts from 0 to it over `duration` seconds of real time with the same number of
// decimals, and ends on the text it read. A text that is not a number is left as it is. It
// accepts "Animate" too, and does nothing then.

#include "platform/engine/Engine.h"

#include <string>

class Text;

class NumberCounter : public Component {
    PR_COMPONENT(NumberCounter, Component)
public:
    float delay = 0;
    float duration = 0.6f;

    void GetNumber();
    void Animate() {}
    bool Counting() const { return elapsed >= 0; }

    void Update() override;

private:
    void Show(double value);

    Ref<Text> text;
    std::string finalText;
    double target = 0;
    int decimals = 0;
    float elapsed = -1; // seconds since GetNumber; below zero when not counting
};
