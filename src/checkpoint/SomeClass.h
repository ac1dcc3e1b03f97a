#pragma once
// A debug helper kept once per run: the first one to start is the instance, any later copy
// removes its object. Space writes the instance's number to the log.

#include "platform/engine/GameObject.h"

class SomeClass : public Component {
    PR_COMPONENT(SomeClass, Component)
public:
    int i = 0;
    static SomeClass* Instance() { return instance.Get(); }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Ref<SomeClass> instance;
};
