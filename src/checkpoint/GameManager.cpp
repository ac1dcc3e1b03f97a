/*
 * Keeps the clock, the score and the end of one ride. Awake reads the mode and reports the start;
 * Run sets up the display and sounds, then counts down in the timed drive types. Score gates and
 * checkpoints call in through AddScore and CheckpointTime. A spent clock and a call to EndGame
 * both finish in EndRide, which differs only in the status it reports.
 */
#include "checkpoint/GameManager.h"

#include "core/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeDrive.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <limits>
#include <string>

PR_DESCRIBE(GameManager) {
    type.Operation("AddScore", &GameManager::AddScore);
    type.Operation("CheckpointTime", &GameManager::CheckpointTime);
    type.Operation("EndGame", &GameManager::EndGame);
    type.Property("totalScore", &GameManager::totalScore);
    type.Property("checkpointTime", &GameManager::checkpointTime);
    type.Property("modeSelected", &GameManager::modeSelected);
    type.Property("deaths", &GameManager::deaths);
    type.Property("ended", &GameManager::Ended);
    type.Property("warning", &GameManager::WarningPlaying);
}

namespace {
// The function-local static gives the whole program one sink and builds it on first use, so it
// exists however early it is set or asked for.
GameManager::AnalyticsSink& Sink() {
    static GameManager::AnalyticsSink sink;
    return sink;
}
// A saved whole number the menus write; absent reads as 0, and so does a value saved as another
// type, which is named in the error log.
int SavedInt(const char* key) {
    PreferenceStore& prefs = PreferenceStore::Current();
    if (!prefs.HasKey(key)) return 0;
    // The smallest int serves as a mark that no real setting is expected to use. A stored 0 comes
    // back as 0 without a log entry, while a value that cannot be read as an int comes back as the
    // mark and is logged.
    constexpr int notANumber = std::numeric_limits<int>::min();
    int value = prefs.GetInt(key, notANumber);
    if (value != notANumber) return value;
    Log::Error("saved ", key, " is not a whole number; the checkpoint ride reads it as 0");
    return 0;
}
} // namespace

void GameManager::SetAnalyticsSink(AnalyticsSink sink) {
    Sink() = std::move(sink);
}

void GameManager::SendGameAnalyticsEvent(Progression status) {
    if (Sink()) Sink()(status, modeSelected);
}

void GameManager::Awake() {
    // The mode must be read before the event is sent, because the event carries it.
    modeSelected = SavedInt(PrefKeys::SelectedModeIndex);
    SendGameAnalyticsEvent(Progression::Start);
}

void GameManager::Start() {
    StartRoutine(Run());
}

bool GameManager::WarningPlaying() const {
    AudioSource* s = audioSourceTime.Get();
    return s && s->IsPlaying();
}

void GameManager::ShowTime() {
    if (Text* t = timeCountText.Get()) t->SetText(std::to_string(checkpointTime) + " s");
}

Routine GameManager::Run() {
    // An absent setting reads as 0, so a ride is timed unless the menus saved another type.
    int driveType = SavedInt(PrefKeys::SelectedDriveType);
    bool shown = driveType == 0 || driveType == 2;
    if (shown) ShowTime();
    if (GameObject* menu = timeTrialMenu.Get()) menu->SetActive(shown);

    auto* timeSource = gameObject->AddComponent<AudioSource>();
    timeSource->playOnAwake = false;
    timeSource->loop = true;
    timeSource->clip = timeDownSound;
    timeSource->spatialBlend = 0;
    timeSource->volume = 0.7f;
    audioSourceTime = timeSource;

    auto* windSource = gameObject->AddComponent<AudioSource>();
    windSource->playOnAwake = false;
    windSource->loop = false;
    windSource->clip = windSound;
    windSource->pitch = 1.7f;
    windSource->spatialBlend = 0;
    audioSourceWind = windSource;

    totalScore = SavedInt(PrefKeys::Coins);
    if (Text* t = totalScoreText.Get()) t->SetText(std::to_string(totalScore));

    // Both audio sources and the score are ready before this wait, so only the bike is missing for
    // a payout in the first frame; AddScore then pays without the speed bonus.
    co_await WaitForEndOfFrame(); // the bike the scene places exists by now
    bikeController = Engine::Current().FindObjectOfType<BikeDrive>();
    if (!bikeController) Log::Error("checkpoint ride: no bike in the scene; gates pay no speed bonus");

    if (driveType == 1 || driveType == 3) co_return;
    for (;;) {
        // This waits in game time, so the clock stands still once EndRide has set timeScale to 0.
        co_await WaitForSeconds(1);
        --checkpointTime;
        ShowTime();
        AudioSource* s = audioSourceTime.Get();
        // The warning loops from 9 seconds down, and the IsPlaying test keeps each tick from
        // restarting it. After a checkpoint has stopped it, the next tick at 9 or less starts it
        // again.
        if (checkpointTime <= 9 && s && !s->IsPlaying()) s->Play();
        // Out of time: the ride is over, as failed.
        if (checkpointTime <= 0 && !ended) {
            if (s) s->Stop();
            EndRide(Progression::Fail);
            co_return;
        }
    }
}

void GameManager::CheckpointTime(int timeAdd) {
    // The time is replaced, not added to: with 12 seconds left and 30 given, the clock goes to 30.
    // The text follows at the next tick, showing 29 s.
    checkpointTime = timeAdd;
    if (AudioSource* s = audioSourceTime.Get()) s->Stop();
}

void GameManager::AddScore(int Score) {
    AudioSource* wind = audioSourceWind.Get();
    if (wind && windSound) wind->PlayOneShot(windSound);
    int bonus = 0;
    // The speed bonus comes on top of what the gate worked out. With 500 coins, a payout of 186 at
    // speed 43.9 adds 186 + 43 and leaves 729.
    if (BikeDrive* bike = bikeController.Get()) bonus = static_cast<int>(std::floor(bike->CurrentSpeed()));
    totalScore += Score + bonus;
    PreferenceStore::Current().SetInt(PrefKeys::Coins, totalScore);
    if (Text* t = totalScoreText.Get()) t->SetText(std::to_string(totalScore));
}

void GameManager::EndGame() {
    EndRide(Progression::Complete);
}

void GameManager::EndRide(Progression status) {
    // Run tests this flag before failing the ride, so a clock that runs out after the end does not
    // report a second result.
    ended = true;
    // This stops game time for the whole engine, and nothing in this class starts it again.
    Engine::Current().time.timeScale = 0;
    if (GameObject* h = healthImage.Get()) h->SetActive(false);
    if (GameObject* f = finishMenu.Get()) f->SetActive(true);
    if (Text* t = endMenuScore.Get()) t->SetText(std::to_string(totalScore));
    SendGameAnalyticsEvent(status);
}
