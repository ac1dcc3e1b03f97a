/*
 * Counts a text up to the number it already shows. GetNumber parses the text and stores what
 * Update and Show need; elapsed is both the clock and the running flag.
 */
#include "platform/racing/NumberCounter.h"

#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

PR_DESCRIBE(NumberCounter) {
    type.Operation("GetNumber", &NumberCounter::GetNumber);
    type.Operation("Animate", &NumberCounter::Animate);
}

void NumberCounter::GetNumber() {
    Text* t = GetComponent<Text>();
    if (!t) return;
    const std::string& shown = t->GetText();
    const char* start = shown.c_str();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    // Turns away empty text, trailing characters as in "12 km", and NaN, which is unequal to
    // itself.
    if (end == start || *end != '\0' || !(value == value)) return; // not a number
    size_t point = shown.find('.');
    // "12.50" has 5 characters and its point at index 2, so 2 decimals.
    decimals = point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
    text = t;
    finalText = shown;
    target = value;
    elapsed = 0;
    Show(0);
}

void NumberCounter::Update() {
    if (elapsed < 0) return;
    Text* t = text.Get();
    if (!t) {
        elapsed = -1;
        return;
    }
    elapsed += Time::UnscaledDeltaTime();
    float f = duration > 0 ? std::clamp((elapsed - delay) / duration, 0.f, 1.f) : 1.f;
    if (f >= 1) {
        // The stored string brings back formatting that "%.*f" would lose, such as leading zeros.
        t->SetText(finalText);
        elapsed = -1;
        return;
    }
    Show(target * f);
}

void NumberCounter::Show(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (Text* t = text.Get()) t->SetText(buffer);
}
