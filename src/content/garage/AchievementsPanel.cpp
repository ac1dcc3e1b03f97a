/*
 * Builds a hidden modal with a grid of achievement rows and connects it to the component that
 * opens and closes it. Build puts an AchievementsManager on a holder object, which is left active
 * while the modal under it is hidden, then makes one row per listed achievement up to the grid's
 * capacity. Each row hands its widgets to an AchievementElement and refreshes it once they are in
 * place. The opener's press and CLOSE both go to the manager.
 */
#include "content/garage/AchievementsPanel.h"

#include "content/garage/GarageUi.h"
#include "content/garage/MenuFocus.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/sdk/AchievementsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "retention/AchievementElement.h"
#include "retention/AchievementsManager.h"

#include <cctype>
#include <string>

namespace AchievementsPanel {

using namespace UiParts;
using namespace GarageUi;

namespace {

constexpr int Columns = 2;
constexpr int RowsPerColumn = 4;
const Vector2 RowSize{480, 104};

// The icon: a coloured badge with the first letter of the icon's name.
Vector4 IconColour(const std::string& name) {
    if (name == "ride") return ButtonBlue;
    if (name == "near-miss") return ButtonRed;
    if (name == "coin") return Vector4(0.75f, 0.55f, 0.1f, 1);
    return ButtonGrey;
}

void Row(Transform* grid, const AchievementInfo& a, int index) {
    const int column = index % Columns;
    const int line = index / Columns;
    Image* back = Panel(grid, "Achievement" + std::to_string(a.id), {0.5f, 1}, RowSize,
                        {(column - 0.5f) * (RowSize.x + 20), -RowSize.y / 2 - line * (RowSize.y + 10)},
                        Vector4(0.13f, 0.16f, 0.26f, 1));
    back->raycastTarget = false;
    Transform* t = &back->gameObject->transform;
    auto* row = back->gameObject->AddComponent<AchievementElement>();
    row->SetAchievementID(a.id);

    Image* icon = Panel(t, "Icon", {0, 0.5f}, {72, 72}, {50, 0}, IconColour(a.icon));
    icon->raycastTarget = false;
    // An empty icon name shows '?'. The cast to unsigned char is needed because toupper is
    // undefined for negative char values.
    const char letter =
        a.icon.empty() ? '?' : static_cast<char>(std::toupper(static_cast<unsigned char>(a.icon[0])));
    Label(&icon->gameObject->transform, "Letter", std::string(1, letter), Vector2(0.5f), {72, 72},
          Vector2(0.f), 36, TextAnchor::MiddleCenter, White, true);
    row->icon = icon;

    row->header =
        Label(t, "Header", a.header, {0, 1}, {250, 30}, {225, -20}, 20, TextAnchor::MiddleLeft, White, true);
    row->progressBar = Bar(t, "Progress", {0, 0}, {150, 14}, {175, 26}, 0);
    row->progressBar->SetInteractable(false);
    row->progressBar->navigable = false;
    row->progressText =
        Label(t, "ProgressText", "", {0, 0}, {100, 24}, {308, 26}, 15, TextAnchor::MiddleLeft);
    Text* about = Label(t, "About", "", {0, 1}, {250, 24}, {225, -48}, 15, TextAnchor::MiddleLeft,
                        Vector4(0.8f, 0.85f, 0.95f, 1));
    // A target of 1 reads "Finish 1 ride" and 5 reads "Finish 5 rides"; an unknown kind of count
    // leaves the line blank.
    about->SetText(a.counts == "rides"
                       ? "Finish " + std::to_string(a.target) + " ride" + (a.target == 1 ? "" : "s")
                   : a.counts == "near-misses" ? "Pass " + std::to_string(a.target) + " cars close"
                   : a.counts == "coins"       ? "Pick up " + std::to_string(a.target) + " coins"
                                               : std::string());

    Image* coin = Panel(t, "Coin", {1, 1}, {26, 26}, {-108, -26}, Gold);
    coin->raycastTarget = false;
    row->rewardText =
        Label(t, "Reward", "", {1, 1}, {80, 30}, {-50, -26}, 20, TextAnchor::MiddleLeft, Gold, true);
    row->state =
        Label(t, "State", "", {1, 0}, {110, 30}, {-62, 28}, 16, TextAnchor::MiddleCenter, White, true);
    Button* claim =
        Action(t, "ClaimButton", "CLAIM", {1, 0}, {120, 40}, {-70, 28}, nullptr, "", {}, ButtonGreen, 20);
    row->claimButton = claim;
    row->Refresh();
}

} // namespace

GameObject* Build(Transform* canvas, Selectable* opener, GameObject* covers) {
    GameObject* holder = GameObject::Create("Achievements", canvas);
    auto* manager = holder->AddComponent<AchievementsManager>();
    GameObject* root = nullptr;
    Transform* card = Modal(root, &holder->transform, "AchievementsPanel", "ACHIEVEMENTS", {1040, 640});
    manager->screen = root;
    // With these constants the grid is 1000 by 456 and its centre lies 98 + 228 = 326 below the
    // card's top, which puts its top edge at 98.
    GameObject* grid =
        Element(card, "Grid", {0.5f, 1}, {Columns * (RowSize.x + 20), RowsPerColumn * (RowSize.y + 10)},
                {0, -98 - RowsPerColumn * (RowSize.y + 10) / 2.f});
    manager->achievementsGrid = grid;

    const auto& list = AchievementsManager::Package().List();
    if (list.empty())
        Label(card, "Empty", "No achievements yet.", Vector2(0.5f), {600, 40}, Vector2(0.f), 22,
              TextAnchor::MiddleCenter);
    // The grid holds 2 * 4 = 8 rows: of 11 achievements, the first 8 get a row and the rest are
    // only reported in the log.
    const int shown = static_cast<int>(std::min<size_t>(list.size(), Columns * RowsPerColumn));
    if (static_cast<int>(list.size()) > shown)
        Log::Error("achievements: the screen shows the first ", shown, " of ", list.size(), " achievements");
    for (int i = 0; i < shown; ++i)
        Row(&grid->transform, list[static_cast<size_t>(i)], i);

    Button* close = Action(card, "CloseButton", "CLOSE", {0.5f, 0}, {220, 56}, {0, 40}, manager, "Close", {},
                           ButtonGrey, 22);
    auto* focus = root->AddComponent<MenuFocus>();
    focus->first = close;
    focus->covers = covers;
    // The cast turns a null opener, or one that is not a Button, into null, and then nothing is
    // bound to Open.
    if (auto* b = dynamic_cast<Button*>(opener)) b->BindOperation(manager, "Open");
    root->SetActive(false);
    return root;
}

} // namespace AchievementsPanel
