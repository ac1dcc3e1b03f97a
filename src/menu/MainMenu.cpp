/*
 * Prepares the saved data and the display when the menu starts, then serves the buttons'
 * operations and watches for the developer keys each frame. Start depends on its order: the native
 * size is stored before the resolution changes, and first-run values are written before the coin
 * text and the developer switch are read. Operations that take a name resolve it through Named and
 * pass the object to the pointer version, which ignores null.
 */
#include "menu/MainMenu.h"

#include "core/PrefKeys.h"
#include "menu/TemplateKeys.h"
#include "platform/app/Application.h"
#include "platform/app/OpenUrl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

// The versions that take a string are registered under the plain names: a button's "SetTrue"
// reaches SetTrueNamed, not the pointer version.
PR_DESCRIBE(MainMenu) {
    type.Property("startingScore", &MainMenu::startingScore);
    type.Property("developerKeys", &MainMenu::developerKeys);
    type.Operation("SetTrue", &MainMenu::SetTrueNamed);
    type.Operation("SetFalse", &MainMenu::SetFalseNamed);
    type.Operation("ToggleObject", &MainMenu::ToggleObjectNamed);
    type.Operation("Exit", &MainMenu::Exit);
    type.Operation("LoadLevel", &MainMenu::LoadLevel);
    type.Operation("OpenAPP", &MainMenu::OpenAPP);
    type.Operation("OpenDeveloper", &MainMenu::OpenDeveloper);
}

namespace {
bool OnAndroid() {
    return Application::PlatformName() == "Android";
}
} // namespace

void MainMenu::Start() {
    PreferenceStore& prefs = PreferenceStore::Current();
    using Type = PreferenceStore::ValueType;
    // Called for the error line alone. A mistyped key then reads as absent below, so a FirstRun of
    // another type brings the defaults back.
    for (const char* key : {PrefKeys::FirstRun, PrefKeys::Coins, PrefKeys::SettingsDeveloperKeys})
        TemplateKeys::HasExpectedType(key, Type::Int);
    for (const char* key : {PrefKeys::NativeWidth, PrefKeys::NativeHeight})
        TemplateKeys::HasExpectedType(key, Type::Float);
    if (GameObject* music = GameObject::Find("LevelMusic(Clone)")) gameObject->GetEngine().Destroy(music);
    // Has to come before SetResolution, after which the screen may report the design size. One
    // missing value makes both be measured again, so the two always come from the same
    // measurement.
    if (prefs.GetFloat(PrefKeys::NativeWidth) == 0.f || prefs.GetFloat(PrefKeys::NativeHeight) == 0.f) {
        prefs.SetFloat(PrefKeys::NativeWidth, static_cast<float>(Screen::Width()));
        prefs.SetFloat(PrefKeys::NativeHeight, static_cast<float>(Screen::Height()));
    }
    // The design resolution; on the desktop the player's own full-screen choice stands.
    Screen::SetResolution(DesignWidth, DesignHeight, OnAndroid() || Screen::FullScreen());
    // The aspect comes from the saved native size, not from the design resolution just set: a 2400
    // x 1080 screen gives 2.22, where 1280 x 720 would give 1.78 and a distorted picture on that
    // screen.
    const float width = prefs.GetFloat(PrefKeys::NativeWidth);
    const float height = prefs.GetFloat(PrefKeys::NativeHeight);
    if (Camera* camera = Camera::Main(); camera && width > 0.f && height > 0.f)
        camera->SetAspect(width / height);
    // 3 marks a finished first run. The defaults go in before the two reads below, so the coin
    // text already includes startingScore.
    if (prefs.GetInt(PrefKeys::FirstRun) != 3) WriteFirstRunDefaults();
    if (Text* coins = totalCoins.Get()) coins->SetText(std::to_string(prefs.GetInt(PrefKeys::Coins)));
    // Replaces whatever the property held; a later change of the saved key has no effect until the
    // next Start.
    developerKeys = prefs.GetInt(PrefKeys::SettingsDeveloperKeys) == 1;
}

void MainMenu::WriteFirstRunDefaults() {
    PreferenceStore& prefs = PreferenceStore::Current();
    prefs.SetInt(PrefKeys::FirstRun, 3);
    prefs.SetInt(PrefKeys::Aspect, 0);
    prefs.SetInt(PrefKeys::Music, 3);
    prefs.SetInt(PrefKeys::Level0, 3);
    prefs.SetInt(PrefKeys::DriveType0, 3);
    prefs.SetInt(PrefKeys::ThrottleMode, 1);
    prefs.SetInt(PrefKeys::Vibrate, 3);
    prefs.SetFloat(PrefKeys::MusicVolume, 0.7f);
    prefs.SetFloat(PrefKeys::FXVolume, 0.7f);
    prefs.SetFloat(PrefKeys::SteerSpeed, 14.f);
    prefs.SetInt(PrefKeys::Bike0, 3);
    // Added rather than set, so an existing balance is kept: 500 saved and a startingScore of 100
    // give 600.
    prefs.AddInt(PrefKeys::Coins, startingScore);
}

void MainMenu::Update() {
    if (!developerKeys) return;
    const Input& input = Input::Get();
    // The wipe removes the saved developer switch too, but developerKeys stays set in memory, so
    // both keys go on working until the menu starts again. When both are pressed in one frame, H
    // runs first and E leaves 10000 coins.
    if (input.GetKeyDown(Key::H)) {
        PreferenceStore::Current().DeleteAll();
        Log::Plain("All preferences deleted");
    }
    if (input.GetKeyDown(Key::E)) {
        PreferenceStore::Current().AddInt(PrefKeys::Coins, DeveloperCoins);
        Log::Plain("10.000 coins added ");
    }
}

void MainMenu::SetTrue(GameObject* target) {
    if (target) target->SetActive(true);
}
void MainMenu::SetFalse(GameObject* target) {
    if (target) target->SetActive(false);
}
void MainMenu::ToggleObject(GameObject* target) {
    if (target) target->SetActive(!target->ActiveSelf());
}
// Below the menu first (inactive screens too), then anywhere among the active objects.
GameObject* MainMenu::Named(const std::string& target) const {
    if (Transform* below = gameObject->transform.Find(target)) return below->gameObject;
    GameObject* o = GameObject::Find(target);
    if (!o) Log::Error("the menu has no object named '", target, "'");
    return o;
}

void MainMenu::SetTrueNamed(const std::string& target) {
    SetTrue(Named(target));
}
void MainMenu::SetFalseNamed(const std::string& target) {
    SetFalse(Named(target));
}
void MainMenu::ToggleObjectNamed(const std::string& target) {
    ToggleObject(Named(target));
}

void MainMenu::Exit() {
    Application::Quit();
}

void MainMenu::LoadLevel(const std::string& name) {
    gameObject->GetEngine().LoadScene(name); // an unknown scene is logged and the menu stays
}

std::string MainMenu::AppLink(const std::string& packageName) {
    // The market scheme is handled by the store app on Android; elsewhere the web page is used.
    // The id is appended as given, without escaping.
    return (OnAndroid() ? "market://details?id=" : "https://play.google.com/store/apps/details?id=") +
           packageName;
}

std::string MainMenu::DeveloperLink(const std::string& developerId) {
    return (OnAndroid() ? "market://developer?id=" : "https://play.google.com/store/apps/developer?id=") +
           developerId;
}

void MainMenu::OpenAPP(const std::string& packageName) {
    Application::OpenUrl(AppLink(packageName));
}

void MainMenu::OpenDeveloper(const std::string& packageName) {
    // The argument is used as the developer id, not as a package name.
    Application::OpenUrl(DeveloperLink(packageName));
}
