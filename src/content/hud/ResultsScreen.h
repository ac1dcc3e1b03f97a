#pragma once
// The ride's results screen: the KQ_GameOverPanel on the results canvas, with its body hidden
// until the ride ends: the score counting up, the best score, one line each for the distance,
// the near misses, the high-speed and the wrong-way seconds with the coins they earned, the
// total, and the restart and garage buttons (bound to the gameplay handler on `ride`).
// The lines slide in and the coins count up when the panel broadcasts its messages.

class GameObject;
class KQ_GameOverPanel;

namespace Hud {
KQ_GameOverPanel* BuildResultsScreen(GameObject* canvas, GameObject* ride);
} // namespace Hud
