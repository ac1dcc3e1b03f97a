#pragma once
// The loading screen a ride is launched through: a full-screen card with the game's title, a
// bar with the percentage under it, a riding tip and a "TAP TO CONTINUE" button that appears
// while the full bar waits for a tap. The object carries the SceneLoader (starting by itself
// when shown, going on by itself when the ride is ready) and is built hidden: the garage hands
// it the ride scene's name and shows it.
//
// Build it as the last child of the garage's canvas so that it covers the menus and catches
// every press; without a canvas it gets one of its own, drawn over the others.

class GameObject;
class Transform;

namespace LoadingScreen {
GameObject* Build(Transform* canvas);
} // namespace LoadingScreen
