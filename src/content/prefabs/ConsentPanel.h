#pragma once
// The first launch's consent question as the start scene carries it: a "ConsentCanvas" whose
// hidden "ConsentPanel" asks whether ads may be personalised, its two buttons answering the
// gate (SetUserAccessValueForAdNetworkds), which holds `loader` until then.

class GameObject;
class StartScreen;

namespace Prefabs {
// The canvas, the panel (hidden until the gate shows it) and the gate on the canvas.
GameObject* ConsentPanel(StartScreen* loader);
} // namespace Prefabs
