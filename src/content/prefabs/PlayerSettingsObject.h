#pragma once
// The run's desktop settings as a scene carries them: a "PlayerSettings" object. Any scene may
// add one; the first one of the run stays and every later copy removes itself.

class GameObject;

namespace Prefabs {
GameObject* PlayerSettingsObject();
} // namespace Prefabs
