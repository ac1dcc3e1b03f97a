/*
 * Exercises how a singleton component settles duplicates, how its lookup finds an instance and how
 * it lives through scene loads. A later copy loses its component while the object that carried it
 * stays, and the first instance remains the one that is found. After a Destroy or a surplus copy
 * the engine is stepped before the outcome is read.
 */
#include "core/CoreFixture.h"
#include "core/Data_Container.h"

namespace {

struct Thing : Singleton<Thing> {
    PR_COMPONENT(Thing, Singleton<Thing>)
public:
    int id = 0;
};
PR_DESCRIBE(Thing) {}

using SingletonTest = CoreFixture;

TEST_F(SingletonTest, SecondCopyRemovesItsComponentOnlyAndTheFirstStays) {
    // A scene that brings its own copy, kept across loads, as the garage does; visited twice.
    engine.RegisterScene("Garage", [] {
        GameObject::Create("Data2")->AddComponent<Data_Container>()->dontDestroyOnLoad = true;
    });
    GameObject* first = GameObject::Create("Data");
    auto* data = first->AddComponent<Data_Container>();
    engine.Step(0.01f);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        engine.LoadSceneNow("Garage");
        engine.Step(0.01f);
        // Compared with the original pointer, not only with null: the survivor has to be the
        // component made before the load.
        EXPECT_EQ(Data_Container::Instance(), data);
        EXPECT_EQ(engine.FindObjectsOfType<Data_Container>().size(), 1u);
        // The copy's object stays in its scene, without its component, and goes with it.
        int copies = 0;
        // Objects waiting for destruction are skipped, so a Data2 left from the first visit cannot
        // raise the second visit's count to 2.
        for (auto& o : engine.Objects())
            copies += o->GetName() == "Data2" && !o->IsDestroyPending();
        EXPECT_EQ(copies, 1);
        GameObject* second = GameObject::Find("Data2");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetComponent<Data_Container>(), nullptr);
    }
}

TEST_F(SingletonTest, InstanceSearchesWhenNoneIsRegisteredOrItWasDestroyed) {
    EXPECT_EQ(Thing::Instance(), nullptr);
    engine.BeginBatch();
    auto* a = GameObject::Create("a")->AddComponent<Thing>();
    engine.EndBatch();
    EXPECT_EQ(Thing::Instance(), a);
    engine.Destroy(a->gameObject);
    engine.Step(0.01f);
    EXPECT_EQ(Thing::Instance(), nullptr);
    GameObject* hidden = GameObject::Create("hidden");
    // Deactivated before the component is added, so adding it does not make it findable;
    // activating the object later does, without a step.
    hidden->SetActive(false);
    hidden->AddComponent<Thing>();
    EXPECT_EQ(Thing::Instance(), nullptr); // only active components are found
    hidden->SetActive(true);
    EXPECT_NE(Thing::Instance(), nullptr);
}

TEST_F(SingletonTest, DestroyingTheSurplusCopyLeavesTheFirstFound) {
    auto* a = GameObject::Create("a")->AddComponent<Thing>();
    // Marks the first copy. The surplus one keeps the default id 0, so reading 1 back tells which
    // of them was found.
    a->id = 1;
    GameObject::Create("b")->AddComponent<Thing>(); // destroyed at creation
    engine.Step(0.01f);
    Thing* found = Thing::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 1);
}

TEST_F(SingletonTest, DontDestroyOnLoadDetachesAndKeepsTheObject) {
    engine.RegisterScene("Next", [] {});
    GameObject* parent = GameObject::Create("parent");
    GameObject* holder = GameObject::Create("holder", &parent->transform);
    engine.BeginBatch();
    auto* t = holder->AddComponent<Thing>();
    // Set before the batch ends, because the holder is expected to have left its parent as soon as
    // EndBatch returns, with no step between.
    t->dontDestroyOnLoad = true;
    engine.EndBatch();
    EXPECT_EQ(holder->transform.Parent(), nullptr);
    engine.LoadSceneNow("Next");
    EXPECT_EQ(Thing::Instance(), t);
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
}

} // namespace
