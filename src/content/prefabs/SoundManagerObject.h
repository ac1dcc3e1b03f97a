#pragma once
// The run's sound manager as a scene carries it: a "SoundManager" object with a music source and
// an effects source, and the interface clips. Any scene may add one; the first one of the run
// stays and every later copy removes itself.

class GameObject;

namespace Prefabs {
GameObject* SoundManagerObject();
} // namespace Prefabs
