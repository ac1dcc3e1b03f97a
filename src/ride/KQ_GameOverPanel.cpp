/*
 * Turns the player's death into a results screen and a payout. The death event, heard while the
 * panel is enabled, starts Results once; after a real-time wait it reads the player handler, turns
 * its figures into coins through EarningsOf and fills the texts. It then adds the credited part to
 * the stored currency, updates the best score and hands the score to CountUp, which animates it
 * frame by frame and finally pauses the audio listener. The conversion helpers keep out-of-range
 * and NaN values from reaching an integer cast.
 */
#include "ride/KQ_GameOverPanel.h"

#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "core/TemplateSettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Check.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "ride/KQ_PlayerHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

PR_DESCRIBE(KQ_GameOverPanel) {}

namespace {
// After the death, the results wait this long (real time: the ride may be paused meanwhile).
constexpr float kResultsDelay = 1;
// A score of at least this many points counts up in this many steps.
constexpr int kCountUpSteps = 50;

// Clamps while the value is still a double, because casting an out-of-range double to int32_t is
// undefined. Both int32_t limits are exact as doubles, so 3e9 becomes 2147483647, and an infinity
// ends at the matching limit.
int32_t Saturate(double value) {
    if (!(value == value)) return 0; // NaN
    return static_cast<int32_t>(
        std::clamp<double>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
// Rounded down to whole coins.
int32_t Coins(double amount, int multiplier) {
    return Saturate(std::floor(amount * multiplier));
}
// Toward zero, as the best score is kept.
int32_t Truncated(float score) {
    return Saturate(std::trunc(static_cast<double>(score)));
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}
} // namespace

int KQ_GameOverPanel::totalDistanceMoneyMP() {
    return TemplateSettings::Instance()._totalDistanceMoneyMP;
}
int KQ_GameOverPanel::totalNearMissMoneyMP() {
    return TemplateSettings::Instance()._totalNearMissMoneyMP;
}
int KQ_GameOverPanel::totalOverspeedMoneyMP() {
    return TemplateSettings::Instance()._totalOverspeedMoneyMP;
}
int KQ_GameOverPanel::totalOppositeDirectionMP() {
    return TemplateSettings::Instance()._totalOppositeDirectionMP;
}

// Widening the first operand makes the whole sum 64-bit: four amounts at the int32_t limit add up
// to 8589934588, which 32 bits cannot hold.
int64_t KQ_GameOverPanel::Earnings::Total() const {
    return int64_t{distance} + nearMisses + highSpeed + oppositeDirection;
}
// Amounts of 10, 20, 30 and 40 give a Total of 100 but a credit of 60.
int64_t KQ_GameOverPanel::Earnings::Credited() const {
    return int64_t{distance} + nearMisses + highSpeed;
}

// Each amount is rounded before any adding, so the shown total equals the sum of the shown lines:
// 1.6 and 1.6 coins count as 1 + 1 = 2, not 3.
KQ_GameOverPanel::Earnings KQ_GameOverPanel::EarningsOf(const KQ_PlayerHandler& p) {
    Earnings e;
    e.distance = Coins(p.distance, totalDistanceMoneyMP());
    e.nearMisses = Coins(p.nearMisses, totalNearMissMoneyMP());
    e.highSpeed = Coins(p.highSpeedTotal, totalOverspeedMoneyMP());
    e.oppositeDirection = Coins(p.opposideDirectionTotal, totalOppositeDirectionMP());
    return e;
}

void KQ_GameOverPanel::OnEnable() {
    died = KQ_PlayerHandler::OnPlayerDied.Connect([this](KQ_PlayerHandler* p) {
        if (resultsStarted) {
            // Only one game over pays: a contact after the end must not credit the ride again.
            Log::Plain("results panel: this ride's results are already under way; the repeated game over is "
                       "ignored");
            return;
        }
        // Set before the routine starts, so a second death during the wait is already turned away.
        // Nothing in this class clears it, so disabling and re-enabling the panel does not allow a
        // second payout.
        resultsStarted = true;
        StartRoutine(Results(p));
    });
}

void KQ_GameOverPanel::OnDisable() {
    died.Disconnect();
}

void KQ_GameOverPanel::Show(Ref<Text>& text, const char* field, const std::string& value) {
    if (Text* t = text.Get()) {
        t->SetText(value);
        return;
    }
    Log::Error("results panel on '", gameObject->GetName(), "' has no ", field,
               " text; it shows nothing there");
}

// Takes a Ref because the handler can be destroyed during the wait. In that case the routine ends
// before anything is shown or credited.
Routine KQ_GameOverPanel::Results(Ref<KQ_PlayerHandler> player) {
    co_await WaitForSecondsRealtime(kResultsDelay);
    const KQ_PlayerHandler* p = player.Get();
    PR_REQUIRE_OR(p, co_return, "results panel: the player handler went before its results were shown");
    if (GameObject* body = content.Get())
        body->SetActive(true);
    else
        Log::Error("results panel on '", gameObject->GetName(), "' has no content object to show");

    const float score = p->score;
    const Earnings e = EarningsOf(*p);
    Show(totalScore, "totalScore", Fixed(std::floor(score), 0));
    Show(totalDistance, "totalDistance", Fixed(p->distance, 2));
    Show(totalNearMiss, "totalNearMiss", std::to_string(p->nearMisses));
    Show(totalOverspeed, "totalOverspeed", Fixed(p->highSpeedTotal, 1));
    Show(totalOppositeDirection, "totalOppositeDirection", Fixed(p->opposideDirectionTotal, 1));
    Show(totalDistanceMoney, "totalDistanceMoney", std::to_string(e.distance));
    Show(totalNearMissMoney, "totalNearMissMoney", std::to_string(e.nearMisses));
    Show(totalOverspeedMoney, "totalOverspeedMoney", std::to_string(e.highSpeed));
    Show(totalOppositeDirectionMoney, "totalOppositeDirectionMoney", std::to_string(e.oppositeDirection));
    Show(totalMoney, "totalMoney", std::to_string(e.Total()));

    PreferenceStore& prefs = PreferenceStore::Current();
    // The 64-bit credit can exceed int32_t, so it is saturated before it goes to the store.
    prefs.AddInt(PrefKeys::Currency, Saturate(static_cast<double>(e.Credited())));
    int32_t best = prefs.GetInt(PrefKeys::HighScore, 0);
    // Compares the untruncated score, so 1234.7 beats a stored 1234 and writes 1234 again, which
    // changes nothing.
    if (score > static_cast<float>(best)) {
        best = Truncated(score);
        prefs.SetInt(PrefKeys::HighScore, best);
    }
    Show(highScoreText, "highScoreText", std::to_string(best));

    StartRoutine(CountUp(score));
    gameObject->BroadcastMessage("Animate");
    gameObject->BroadcastMessage("GetNumber");
}

// Overwrites the totalScore text that Results has just set. A score of 1234 runs 50 steps of 24 up
// to 1200, and the last assignment shows 1234; a score of 37.8 runs 37 steps of 1. A negative
// score takes no steps.
Routine KQ_GameOverPanel::CountUp(float score) {
    const int32_t target = Truncated(score);
    const int steps = score >= kCountUpSteps ? kCountUpSteps : std::max(0, target);
    const int32_t step = score >= kCountUpSteps ? target / kCountUpSteps : 1;
    Ref<SoundManager> sounds = SoundManager::Instance();
    if (!sounds) Log::Error("results panel: no SoundManager in this run; the score counts up in silence");
    int64_t shown = 0;
    for (int i = 0; i < steps; ++i) {
        shown += step;
        if (Text* t = totalScore.Get()) t->SetText(std::to_string(shown));
        co_await WaitForEndOfFrame();
        // Looked up again after each wait, since the source may have gone in the meantime. A new
        // coin sound starts only when the source is idle, so the sounds do not pile up at one per
        // frame.
        AudioSource* effects = sounds ? sounds->soundsAudioSource.Get() : nullptr;
        if (effects && !effects->IsPlaying()) sounds->PlayOneShotClip(sounds->coinsCollectClip);
    }
    if (AudioSource* effects = sounds ? sounds->soundsAudioSource.Get() : nullptr) effects->Stop();
    // Makes up the remainder lost by the integer division in step.
    if (Text* t = totalScore.Get()) t->SetText(std::to_string(target));
    // Everything holds until the next scene load (or the pause menu's resume) lets go.
    AudioListener::SetPause(true);
}
