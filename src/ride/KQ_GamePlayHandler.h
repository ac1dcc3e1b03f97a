#pragma once
// The singleton of a ride scene: reads the garage's choices, plays a ride track, spawns the
// chosen vehicle at the spawn point, holds the controls for the start countdown, owns the ride
// HUD members that pickups and crashes drive, fades the sound in, and at game over hides the
// HUD, records the ride's score and counts the ride. Also the pause, restart and back-to-garage
// actions of the ride's buttons.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <memory>
#include <vector>

class AudioSource;
class Canvas;
class Image;
class KQ_PlayerHandler;
class ParticleSystem;
class Sprite;

class KQ_GamePlayHandler : public Component {
    PR_COMPONENT(KQ_GamePlayHandler, Component)
public:
    enum class Mode { OneWay = 0, TwoWay = 1, TimeAttack = 2, Bomb = 3 };
    enum class DayOrNight { Day = 0, Night = 1, Rainy = 2, Snowy = 3 };

    static KQ_GamePlayHandler* Instance();

    DayOrNight dayOrNight = DayOrNight::Day;
    Mode mode = Mode::OneWay;
    Ref<Canvas> gameplayCanvas;
    Ref<Canvas> gameoverCanvas;
    Ref<GameObject> spawnLocation;
    Ref<ParticleSystem> coinParticle;
    Ref<GameObject> player;
    int selectedCarIndex = 0;
    int selectedModeIndex = 0;
    float minimumSpeed = 20;
    bool gameStarted = false;
    bool paused = false;
    int totalPlayedCount = 0;
    static inline Event<> OnPaused;
    static inline Event<> OnResumed;
    Ref<AudioSource> gameplaySoundtrack;
    bool isPaused = false;
    std::vector<Ref<Image>> lifes;
    std::shared_ptr<Sprite> heartOff, heartOn;
    Ref<GameObject> nitroText, magnetText;
    Ref<Image> magnetImage, NitroImage;
    Ref<ParticleSystem> lifeParticle, nitroParticle;
    Ref<AudioSource> CoinAudioSource, HeartAudioSource, CrachAudioSource, PicUpAudioSource, NitroAudioSource;

    void MainMenu();
    void RestartGame();
    void Paused();
    void BikeRotateUp() {}
    void BikeRotateDown() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Routine OnGameOver(float delayTime);

private:
    Routine StartCountdown();
    void SpawnVehicle();
    void OnSpawned(KQ_PlayerHandler* handler);

    std::vector<EventConnection> listening; // while enabled: scene loads, spawn, near miss, death
};
