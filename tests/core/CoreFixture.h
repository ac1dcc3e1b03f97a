/*
 * Makes the in-memory store current for the length of a test and withdraws it before the engine
 * and then the store are destroyed.
 */
#pragma once
// An engine with a fresh in-memory preference store.

#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

struct CoreFixture : ::testing::Test {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    Engine engine;
    CoreFixture() { PreferenceStore::SetCurrent(store.get()); }
    ~CoreFixture() override { PreferenceStore::SetCurrent(nullptr); }
    PreferenceStore& Prefs() { return *store; }
};
