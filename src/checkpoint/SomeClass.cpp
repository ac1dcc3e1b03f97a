/*
 * Keeps one holder in a static Ref shared by all copies: Start claims it or destroys its own
 * object, and OnDestroy gives up the claim.
 */
#include "checkpoint/SomeClass.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

PR_DESCRIBE(SomeClass) {
    type.Property("i", &SomeClass::i);
}

Ref<SomeClass> SomeClass::instance;

void SomeClass::Start() {
    if (!instance) {
        instance = this;
        return;
    }
    if (instance.Get() != this) Engine::Current().Destroy(gameObject);
}

void SomeClass::Update() {
    const Input* in = Engine::Current().FindSystem<Input>();
    if (in && in->GetKeyDown(Key::Space) && instance) Log::Plain("SomeClass ", instance->i);
}

void SomeClass::OnDestroy() {
    // A removed copy must not clear a claim that belongs to another.
    if (instance.Get() == this) instance.Reset();
}
