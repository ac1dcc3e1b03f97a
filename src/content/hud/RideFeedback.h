#pragma once
// What a ride shows and plays when the bike picks something up, crashes or passes close: the
// three hearts, the magnet and nitro gauges with their captions and the near-miss pop-ups on
// the HUD, the coin, life and nitro effects in front of the camera, and the pickup and crash
// sounds. Built into a ride scene and handed to its gameplay handler.

class GameObject;
class KQ_GamePlayHandler;

namespace RideFeedback {
// `hud` is the gameplay canvas's object, `camera` the main camera's (the effects ride with it).
void Build(KQ_GamePlayHandler& ride, GameObject* hud, GameObject* camera);
} // namespace RideFeedback
