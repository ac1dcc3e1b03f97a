#pragma once
// The ride's read-only tuning asset: score and high-speed thresholds, the crash threshold,
// reward multipliers, clips, templates and the traffic layer. Designers set the values
// (content/); nothing writes them at run time.

#include "platform/engine/MathTypes.h"
#include "platform/engine/Prefab.h"

#include <cstdint>
#include <memory>
#include <vector>

class AudioClip;

class TemplateSettings {
public:
    static constexpr const char* ResourcePath = "KQ_Assets/KQ_VarnwayProperties";

    // The registered asset, or the one loaded from ResourcePath on first use and kept, both
    // in the running engine. When no asset can be had, a default one is used and the error
    // logged once.
    static TemplateSettings& Instance();
    static void SetInstance(std::shared_ptr<TemplateSettings> settings);

    bool usePostProcessingImageEffects = false;
    int32_t _minimumSpeedForGainScore = 20;   // km/h
    int32_t _minimumSpeedForHighSpeed = 100;  // km/h
    int32_t _minimumCollisionForGameOver = 5; // m/s of impact
    Vector4 _defaultBodyColor{1.f, 1.f, 1.f, 1.f};
    bool _defaultBloom = false, _defaultAO = false, _defaultBlur = false, _defaultHQLights = false;
    bool _shakeCamera = true, _tiltCamera = true;
    int32_t _totalDistanceMoneyMP = 0, _totalNearMissMoneyMP = 0, _totalOverspeedMoneyMP = 0,
            _totalOppositeDirectionMP = 0;
    int32_t toolbarSelectedIndex = 0;
    bool _1MMoneyForTesting = false;
    std::vector<Prefab> selectablePlayerCars;
    std::vector<Prefab> upgradableWheels;
    Prefab attachableSiren;
    Prefab explosionEffect;
    Prefab exhaustGas;
    std::vector<std::shared_ptr<AudioClip>> mainMenuClips;
    std::vector<std::shared_ptr<AudioClip>> gameplayClips;
    std::shared_ptr<AudioClip> buttonClickAudioClip;
    std::shared_ptr<AudioClip> nearMissAudioClip;
    std::shared_ptr<AudioClip> labelSlideAudioClip;
    std::shared_ptr<AudioClip> countingPointsAudioClip;
    std::shared_ptr<AudioClip> bombTimerAudioClip;
    std::shared_ptr<AudioClip> sirenAudioClip;
    // Exactly one bit set: the traffic cars' physics layer.
    int32_t trafficCarsLayer = 1 << 8;
};
