#include "platform/engine/SystemRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

struct Late : EngineSystem {
    void Render() override { calls.push_back("late"); }
};
// Creates another system from inside a hook, the way a renderer sets up what it needs on first use.
struct Spawning : EngineSystem {
    SystemRegistry* registry = nullptr;
    void Render() override {
        calls.push_back("spawning");
        registry->Get<Late>();
    }
};
struct Plain : EngineSystem {
    void Render() override { calls.push_back("plain"); }
};

TEST(SystemRegistry, OnePerTypeInInstallOrderAndASystemMadeInAHookJoinsTheSameWalk) {
    calls.clear();
    SystemRegistry registry;
    EXPECT_EQ(registry.Find<Plain>(), nullptr);
    registry.Get<Spawning>().registry = &registry;
    Plain& plain = registry.Get<Plain>();
    EXPECT_EQ(&registry.Get<Plain>(), &plain);
    registry.ForEach([](EngineSystem& s) { s.Render(); });
    EXPECT_EQ(calls, (std::vector<std::string>{"spawning", "plain", "late"}));
    calls.clear();
    registry.ForEach([](EngineSystem& s) { s.Render(); });
    EXPECT_EQ(calls, (std::vector<std::string>{"spawning", "plain", "late"})); // still one Late
}

} // namespace
