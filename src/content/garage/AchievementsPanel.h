#pragma once
// The garage's achievements screen: a panel with one row per achievement of the list (icon,
// header, what it asks for, progress bar, reward, state and claim button), two columns of up
// to four rows, and the locator that opens it from the main menu's ACHIEVEMENTS button.
// Built hidden; an empty list shows a line saying so.

class GameObject;
class Selectable;
class Transform;

namespace AchievementsPanel {
// `opener`: the button that opens the panel; `covers`: the menu it is shown over.
GameObject* Build(Transform* canvas, Selectable* opener, GameObject* covers);
} // namespace AchievementsPanel
