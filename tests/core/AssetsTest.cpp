/*
 * Checks how the shared assets get their instance: the first call to Instance() runs the factory
 * registered under the asset's resource path, and later calls return the same object. If the
 * factory yields nothing, a default object takes its place and one error is logged.
 */
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Assets, LoadedFromTheirResourcePathOnFirstUseAndKept) {
    Engine engine;
    int made = 0;
    Resources::Register<VehicleCatalogue>(VehicleCatalogue::ResourcePath, [&] {
        ++made;
        auto c = std::make_shared<VehicleCatalogue>();
        c->cars.resize(3);
        c->cars[1].price = 5000;
        return c;
    });
    EXPECT_EQ(VehicleCatalogue::Instance().cars.size(), 3u);
    EXPECT_EQ(VehicleCatalogue::Instance().cars[1].price, 5000);
    // Two calls above but one run of the factory.
    EXPECT_EQ(made, 1);
}

TEST(Assets, MissingAssetFallsBackToDefaultsWithOneError) {
    Engine engine;
    // The path is registered but its factory returns null.
    Resources::Register<TemplateSettings>(
        TemplateSettings::ResourcePath,
        std::function<std::shared_ptr<TemplateSettings>()>([] { return nullptr; }));
    Log::Capture capture;
    TemplateSettings& a = TemplateSettings::Instance();
    TemplateSettings& b = TemplateSettings::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "TemplateSettings: no asset"), 1);
    EXPECT_TRUE(a.gameplayClips.empty());
}

} // namespace
