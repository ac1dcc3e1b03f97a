#pragma once
// The garage's interface, 1280 x 720 design units: the top bar with the coin balance, the main
// menu, the vehicle selection (arrows, stat bars, buy and select buttons, the customisation
// panel's slot), the mode and environment menus with their lock overlays, and the panels
// (settings, shop, credits, daily reward, quit, privacy policy) plus the loading screen's slot.
// Every reference the garage handler needs is set on it; each menu gives its first button the
// focus when it shows.

class KQ_MainMenuHandler;

namespace GarageMenus {
void Build(KQ_MainMenuHandler& garage);
} // namespace GarageMenus
