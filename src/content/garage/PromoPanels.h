#pragma once
// The cross-promotion as a player meets it. The services live on one canvas that the first
// scene showing a panel makes and every later scene keeps: the container, the catalogue
// downloader and house panel of each promotion list (pointed at the content host), and the
// advanced panel with the house panel under it, opened from any small panel's icon. The garage
// and the rides place small panels of their own.

#include "promo/CustomPrmotionalListNo.h"

class CustomNativeAdAutoLoader;
class GameObject;
class JsonParsing;
class Transform;

namespace PromoPanels {
// The promotion canvas with its services, unless an earlier scene made it.
void EnsureServices();
// A small panel of `list`, 220 x 260 design units, its centre `position` from `anchor` of the
// parent: a caption, the icon on show (opens the advanced panel), INSTALL (the store page of the
// game on show) and a close cross. It shows once its object is active.
CustomNativeAdAutoLoader* SmallPanel(Transform* parent, CustomPrmotionalListNo list, float anchorX,
                                     float anchorY, float x, float y);
// A button that opens the simple panel of the catalogue downloader of `list` (150 x 40); the
// downloader, or none (logged) when there is none.
JsonParsing* SimplePanelButton(Transform* parent, CustomPrmotionalListNo list, float anchorX, float anchorY,
                               float x, float y);
// A small panel under `screen` that shows each time the screen does, when the ad flags allow the
// house panels.
void InRidePanel(GameObject* screen, CustomPrmotionalListNo list, float anchorX, float anchorY, float x,
                 float y);
} // namespace PromoPanels
