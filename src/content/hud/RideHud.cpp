/*
 * Turns the dashboard's readout into on-screen text and runs the start countdown. Awake finds the
 * dashboard and builds the labels, OnEnable subscribes to spawns and refreshes, and those
 * callbacks merely note a time or set a flag. LateUpdate then decides whether a redraw is due, so
 * several refreshes in one frame cost a single update. Each label is a pair of texts, and the
 * shadow copies its label's words after UpdateTexts has run. The countdown's state lives in two
 * timestamps, where a negative value means not running.
 */
#include "content/hud/RideHud.h"

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_PlayerHandler.h"

#include <cmath>
#include <cstdio>

PR_DESCRIBE(RideHud) {}

namespace {
// The pattern must hold exactly one conversion for a double. Results over 63 characters are cut
// off rather than written past the buffer.
std::string Format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}
const Vector4 White{1, 1, 1, 1};
const Vector4 Gold{1, 0.84f, 0.25f, 1};
const Vector4 Shadow{0, 0, 0, 0.55f};
} // namespace

// Makes the shadow and the label from the same settings, 2 units apart, and records the pair so
// that LateUpdate can keep them equal. Change a label's words through the returned text; the
// shadow follows. A later colour change touches the label alone, as with the gold coins.
Text* RideHud::Label(const std::string& name, const Vector2& anchor, const Vector2& pivot,
                     const Vector2& position, int size, int alignment, bool bold) {
    auto make = [&](const std::string& objectName, const Vector2& at, const Vector4& colour) {
        GameObject* o = GameObject::Create(objectName, transform);
        auto* rect = o->AddComponent<RectTransform>();
        rect->pivot = pivot;
        rect->SetAnchored(anchor, Vector2(420, size * 1.4f), at);
        auto* text = o->AddComponent<Text>();
        text->fontSize = size;
        text->alignment = static_cast<TextAnchor>(alignment);
        text->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
        text->raycastTarget = false;
        text->wrap = false;
        text->color = colour;
        return text;
    };
    // A soft shadow first, so that the label draws over it: readable over a bright sky or sand.
    Text* shadow = make(name + "Shadow", position + Vector2(2, -2), Shadow);
    Text* text = make(name, position, White);
    shadows.push_back({shadow, text});
    return text;
}

void RideHud::Awake() {
    dashboard = gameObject->GetComponentInChildren<DashboardDisplay>(true);
    constexpr int Left = static_cast<int>(TextAnchor::UpperLeft),
                  Right = static_cast<int>(TextAnchor::UpperRight),
                  Centre = static_cast<int>(TextAnchor::MiddleCenter),
                  LowRight = static_cast<int>(TextAnchor::LowerRight),
                  Top = static_cast<int>(TextAnchor::UpperCenter);
    scoreText = Label("Score", {0, 1}, {0, 1}, {24, -18}, 32, Left, true);
    distanceText = Label("Distance", {0, 1}, {0, 1}, {24, -66}, 24, Left);
    coinsText = Label("Coins", {1, 1}, {1, 1}, {-24, -18}, 32, Right, true);
    coinsText->color = Gold;
    timeText = Label("TimeLeft", {0.5f, 1}, {0.5f, 1}, {0, -18}, 32, Top, true);
    comboText = Label("Combo", {0.5f, 1}, {0.5f, 1}, {0, -64}, 32, Top, true);
    comboText->color = Gold;
    streakText = Label("Streak", {0.5f, 0}, {0.5f, 0}, {0, 30}, 32, Top, true);
    speedText = Label("Speed", {1, 0}, {1, 0}, {-24, 46}, 64, LowRight, true);
    speedUnit = Label("SpeedUnit", {1, 0}, {1, 0}, {-28, 18}, 24, LowRight);
    speedUnit->SetText("km/h");
    countdownText = Label("Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, 64, Centre, true);
    // Drawn from the speed's glyphs, scaled up: every text size has a glyph atlas of its own.
    countdownText->transform->SetLocalScale({1.8f, 1.8f, 1});
    // back() is the countdown's shadow only because its Label call was the last one. Another label
    // added in between would be scaled instead, and the countdown's shadow would stay small.
    shadows.back().first->transform->SetLocalScale({1.8f, 1.8f, 1});

    // The bomb gauge: a dark bar with a fill that empties to the left.
    GameObject* back = GameObject::Create("BombGauge", transform);
    auto* backRect = back->AddComponent<RectTransform>();
    backRect->SetAnchored({0.5f, 1}, {360, 22}, {0, -130});
    bombBack = back->AddComponent<Image>();
    bombBack->color = Shadow;
    bombBack->raycastTarget = false;
    GameObject* fill = GameObject::Create("Fill", &back->transform);
    fill->AddComponent<RectTransform>()->Stretch({3, 3}, {3, 3});
    bombFill = fill->AddComponent<Image>();
    bombFill->imageType = Image::ImageType::Filled;
    bombFill->fillMethod = Image::FillMethod::Horizontal;
    bombFill->color = Vector4(1, 0.3f, 0.15f, 1);
    bombFill->raycastTarget = false;
    back->SetActive(false);
}

// Relies on Awake having looked up the dashboard; without one, only spawns are heard. The
// callbacks capture `this`, so the connections are kept in `listening` and dropped when the
// component is disabled. Otherwise each re-enable would add a second set.
void RideHud::OnEnable() {
    listening.push_back(KQ_PlayerHandler::OnPlayerSpawned.Connect(
        [this](KQ_PlayerHandler*) { countdownStart = Time::GameTime(); }));
    if (DashboardDisplay* dash = dashboard.Get())
        listening.push_back(dash->refreshed.Connect([this](const DashboardReadout&) { refreshDue = true; }));
}

void RideHud::OnDisable() {
    listening.clear();
}

const std::string& RideHud::CountdownText() const {
    static const std::string none;
    return countdownText ? countdownText->GetText() : none;
}

void RideHud::LateUpdate() {
    // The readout changes with the dashboard's refresh (every 0.04 s); the countdown and GO!
    // need the frame.
    DashboardDisplay* dash = dashboard.Get();
    // Leaves before refreshDue is cleared. It starts out true, so the first frame with a bound
    // dashboard draws at once.
    if (!dash || !dash->bound) return;
    // The spawn time keeps updates coming every frame until GO! has ended. The text check covers a
    // ride that started without a noted spawn: GO! would otherwise stay up until the next
    // dashboard refresh.
    bool due = refreshDue || !countdownText->GetText().empty() || countdownStart >= 0;
    refreshDue = false;
    if (!due) return;
    UpdateTexts(dash->shown);
    // Only UpdateTexts changes the texts, so the shadows need to catch up only after it.
    for (auto& [shadow, text] : shadows)
        if (shadow && text && shadow->GetText() != text->GetText()) shadow->SetText(text->GetText());
}

void RideHud::UpdateTexts(const DashboardReadout& r) {
    // Floored because the format rounds: 999.6 must read 999, not a score that has not been
    // reached yet.
    scoreText->SetText(Format("%.0f", std::floor(r.score)));
    distanceText->SetText(Format("%.2f km", r.distance));
    coinsText->SetText(std::to_string(r.coins) + " coins");
    // Rounded before formatting so that halves go up: 88.5 reads 89, whereas the format alone
    // would usually give 88.
    speedText->SetText(Format("%.0f", std::round(r.speed)));

    KQ_GamePlayHandler* ride = KQ_GamePlayHandler::Instance();
    bool timeAttack = ride && ride->mode == KQ_GamePlayHandler::Mode::TimeAttack;
    timeText->SetText(timeAttack ? Format("%.1f", r.timeLeft) : "");
    comboText->SetText(r.combo > 1 ? "COMBO x" + std::to_string(r.combo) : "");
    // One line serves both streaks, and the wrong way wins when both are running.
    if (r.opposideDirectionCurrent > 0)
        streakText->SetText(Format("WRONG WAY  %.1f s", r.opposideDirectionCurrent));
    else if (r.highSpeedCurrent > 0)
        streakText->SetText(Format("HIGH SPEED  %.1f s", r.highSpeedCurrent));
    else
        streakText->SetText("");
    // The fill amount is left alone outside bomb mode, when the whole gauge is hidden.
    if (GameObject* gauge = bombBack ? bombBack->gameObject : nullptr) {
        gauge->SetActive(r.bombMode);
        if (r.bombMode) bombFill->SetFillAmount(r.bombGauge);
    }

    // The countdown: 3, 2, 1 while the controls are held, then GO! for a moment.
    bool started = ride && ride->gameStarted;
    std::string shown;
    if (!started && countdownStart >= 0) {
        double elapsed = Time::GameTime() - countdownStart;
        // Four seconds in three equal steps of 4/3 s: at 2.0 s the quotient is 1.5, cut to 1,
        // which shows 2. The min stops rounding just below 4 s from giving 0. Past 4 s the text is
        // empty until the ride starts.
        if (elapsed < 4) shown = std::to_string(3 - std::min(2, static_cast<int>(elapsed / (4.0 / 3))));
        // Rearms GO! for this start; with an old timestamp left in place, the 0.8 s would count as
        // long over.
        goShownAt = -1;
    } else if (started) {
        // Stamped on the first update that finds the ride started, so GO! lasts 0.8 s from then,
        // however long the countdown took.
        if (goShownAt < 0) goShownAt = Time::GameTime();
        if (Time::GameTime() - goShownAt < 0.8)
            shown = "GO!";
        else
            countdownStart = -1; // over: the readout alone drives the texts now
    }
    countdownText->SetText(shown);
}
