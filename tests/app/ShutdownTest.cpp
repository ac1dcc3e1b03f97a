// The end of a run: what components save while the engine shuts down reaches the disk.

#include "app/GameRun.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Saves when it is switched off and when it is destroyed, as game components do on quitting.
struct SavesOnTheWayOut : Component {
    PR_COMPONENT(SavesOnTheWayOut, Component)
public:
    // A script plants one that lives through scene changes until the engine goes.
    static void Plant() {
        GameObject* o = GameObject::Create("Saver");
        o->AddComponent<SavesOnTheWayOut>();
        o->GetEngine().DontDestroyOnLoad(o);
    }
    void OnDisable() override { PreferenceStore::Current().SetInt("SavedOnDisable", 1); }
    void OnDestroy() override { PreferenceStore::Current().SetInt("SavedOnDestroy", 1); }
};
PR_DESCRIBE(SavesOnTheWayOut) {
    type.StaticOperation("Plant", &SavesOnTheWayOut::Plant);
}

TEST(Shutdown, WhatComponentsSaveAsTheEngineGoesIsOnDisk) {
    fs::path dir = fs::temp_directory_path() / ("pr-shutdown-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "run.script") << "call * SavesOnTheWayOut Plant\nframes 2\n";
    RunOptions options;
    options.headless = true;
    options.dataDir = (dir / "data").string();
    options.script = (dir / "run.script").string();
    ASSERT_EQ(RunGame(options), ExitCode::Fine);

    auto opened = PreferenceStore::Open(dir / "data");
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_EQ(opened.store->GetInt("SavedOnDisable"), 1);
    EXPECT_EQ(opened.store->GetInt("SavedOnDestroy"), 1);
    fs::remove_all(dir);
}

} // namespace
