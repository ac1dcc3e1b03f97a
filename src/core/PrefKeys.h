#pragma once
// Every key of the saved state. Families append a number or an object name in decimal without
// a separator.

#include <string>

namespace PrefKeys {

// Highway balance, second balance slot.
inline constexpr const char* Currency = "Currency";
inline constexpr const char* Cash = "Cash";

// Garage choices and unlocks.
inline constexpr const char* SelectedPlayerCarIndex = "SelectedPlayerCarIndex";
inline constexpr const char* SelectedModeIndex = "SelectedModeIndex";
inline constexpr const char* TwoWay = "TwoWAY";
inline constexpr const char* TimeAttack = "TimeAttack";
inline constexpr const char* CityImage = "CityImage";
inline constexpr const char* Island = "island";
inline constexpr const char* LevelIndex = "levelIndex";
inline constexpr const char* PrivacyPolicy = "PrivacyPolicy";

// Rides.
inline constexpr const char* TotalPlayedCount = "TotalPlayedCount";
inline constexpr const char* BestScoreOneWay = "bestScoreOneWay";
inline constexpr const char* BestScoreTwoWay = "bestScoreTwoWay";
inline constexpr const char* BestScoreTimeAttack = "bestScoreTimeAttack";
inline constexpr const char* BestScoreBomb = "bestScoreBomb";
inline constexpr const char* HighScore = "HighScore";

// Settings.
inline constexpr const char* ControllerType = "ControllerType";
inline constexpr const char* QualityLevel = "QualityLevel";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* Music = "Music";
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* FXVolume = "FXVolume";
// The desktop's settings (PlayerSettings): music and effects volumes 0..1 (floats), full screen
// and holding the game while its window is in the background (ints, 1 on, 0 off).
inline constexpr const char* SettingsMusicVolume = "Settings.MusicVolume";
inline constexpr const char* SettingsEffectsVolume = "Settings.EffectsVolume";
inline constexpr const char* SettingsFullscreen = "Settings.Fullscreen";
inline constexpr const char* SettingsPauseOnFocusLoss = "Settings.PauseOnFocusLoss";
// The light of the ride scenes: 0 day, 1 night, 2 rain; absent: each environment's own.
inline constexpr const char* RideLighting = "RideLighting";

// The bike-template menu and the checkpoint ride.
inline constexpr const char* Coins = "Coins";
inline constexpr const char* FirstRun = "FirstRun";
inline constexpr const char* Aspect = "Aspect";
inline constexpr const char* Level0 = "Level0";
inline constexpr const char* DriveType0 = "DriveType0";
inline constexpr const char* Bike0 = "Bike0";
inline constexpr const char* ThrottleMode = "ThrottleMode";
inline constexpr const char* Vibrate = "Vibrate";
inline constexpr const char* SteerSpeed = "SteerSpeed";
inline constexpr const char* NativeWidth = "NativeWidth";
inline constexpr const char* NativeHeight = "NativeHeight";
inline constexpr const char* SelectedDriveType = "SelectedDriveType";
// The level (0 for the first, the scene "Level1") and the bike chosen in the bike-template menu.
inline constexpr const char* SelectedLevel = "SelectedLevel";
inline constexpr const char* SelectedBike = "SelectedBike";
// 1: the bike-template menu's developer keys (H wipes the saved data, E adds coins) work.
inline constexpr const char* SettingsDeveloperKeys = "Settings.DeveloperKeys";

// Advertising consent.
inline constexpr const char* IsConsentSetted = "IsConsentSetted";
inline constexpr const char* ConsentValue = "ConsentValue";

// Per-vehicle keys: the vehicle's object name followed by the suffix.
inline std::string Owned(const std::string& vehicle) {
    return vehicle + "Owned";
}
inline std::string SpeedLevel(const std::string& vehicle) {
    return vehicle + "SpeedLevel";
}
inline std::string HandlingLevel(const std::string& vehicle) {
    return vehicle + "HandlingLevel";
}
inline std::string BrakeLevel(const std::string& vehicle) {
    return vehicle + "BrakeLevel";
}
inline std::string BodyColor(const std::string& vehicle) {
    return vehicle + "BodyColor";
}
inline std::string Siren(const std::string& vehicle) {
    return vehicle + "Siren";
}
inline std::string SirenAttached(const std::string& vehicle) {
    return vehicle + "SirenAttached";
}
inline std::string NOS(const std::string& vehicle) {
    return vehicle + "NOS";
}
inline std::string Turbo(const std::string& vehicle) {
    return vehicle + "Turbo";
}
inline std::string SelectedWheel(const std::string& vehicle) {
    return vehicle + "SelectedWheel";
}
inline std::string OwnedColor(const std::string& vehicle, const std::string& colour) {
    return vehicle + "OwnedColor" + colour;
}
inline std::string OwnedWheel(const std::string& vehicle, int wheel) {
    return vehicle + "OwnedWheel" + std::to_string(wheel);
}

// Numbered families.
// The bike-template menu's unlocks: 3 = unlocked ("Level0", "DriveType2", "Bike1").
inline std::string LevelUnlocked(int level) {
    return "Level" + std::to_string(level);
}
inline std::string DriveTypeUnlocked(int driveType) {
    return "DriveType" + std::to_string(driveType);
}
inline std::string BikeUnlocked(int bike) {
    return "Bike" + std::to_string(bike);
}
inline std::string GetWatchVideo(int slot) {
    return "GetWatchVideo" + std::to_string(slot);
}
inline std::string IsUnlocked(int achievement) {
    return "isUnlocked" + std::to_string(achievement);
}
inline std::string IsAchievementClaimed(int achievement) {
    return "isAchievementClaimed" + std::to_string(achievement);
}

} // namespace PrefKeys
