/*
 * Lays out the end-of-ride table and hands its texts to a KQ_GameOverPanel, which fills and
 * reveals them later. The panel component sits on the canvas and the visible tree under a separate
 * body object, so hiding the body leaves the panel itself active. Line builds one table row and
 * writes its two texts straight into the panel's fields through references. Rows and coin counters
 * share a stagger of 0.08 s per line, which the total continues.
 */
#include "content/hud/ResultsScreen.h"

#include "content/hud/UiParts.h"
#include "platform/engine/GameObject.h"
#include "platform/racing/LabelSlide.h"
#include "platform/racing/NumberCounter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ride/KQ_GameOverPanel.h"

namespace Hud {

using namespace UiParts;

namespace {
// One line of the table: caption, the ride's figure and the coins it earned. The line slides
// in, `index` lines after the first; its coins count up.
void Line(Transform* card, int index, const char* name, const char* caption, Ref<Text>& figure,
          Ref<Text>& coins) {
    // Rows 46 high step down by 52, leaving 6 between them: y is 70, 18, -34 and -86 for index 0
    // to 3. A fifth row would fall at -138 and cover the total at -150.
    float y = 70 - index * 52.f;
    GameObject* row = Element(card, name, {0.5f, 0.5f}, {640, 46}, {0, y});
    auto* slide = row->AddComponent<LabelSlide>();
    slide->delay = 0.08f * index;
    Panel(&row->transform, "Stripe", {0.5f, 0.5f}, {640, 46}, {0, 0},
          Vector4(1, 1, 1, index % 2 ? 0.04f : 0.08f));
    Label(&row->transform, "Caption", caption, {0, 0.5f}, {300, 46}, {170, 0}, 24, TextAnchor::MiddleLeft);
    // `figure` and `coins` are the panel's own fields, passed by reference; assigning them here is
    // what connects the row to the panel.
    figure = Label(&row->transform, "Figure", "0", {0.5f, 0.5f}, {160, 46}, {40, 0}, 26,
                   TextAnchor::MiddleRight, White, true);
    coins = Label(&row->transform, "Coins", "0", {1, 0.5f}, {150, 46}, {-90, 0}, 26, TextAnchor::MiddleRight,
                  Gold, true);
    // Uses the same delay as the row's slide, so the coins start with their line: 0.16 s for index
    // 2. The figure beside them gets no counter.
    coins->gameObject->AddComponent<NumberCounter>()->delay = 0.08f * index;
}
} // namespace

KQ_GameOverPanel* BuildResultsScreen(GameObject* canvas, GameObject* ride) {
    auto* panel = canvas->AddComponent<KQ_GameOverPanel>();
    GameObject* body = GameObject::Create("Results", &canvas->transform);
    body->AddComponent<RectTransform>()->Stretch();
    panel->content = body;
    Backdrop(&body->transform, "Backdrop", Dim);
    Transform* card =
        &Panel(&body->transform, "Card", {0.5f, 0.5f}, {760, 640}, {0, 0}, Card)->gameObject->transform;

    Label(card, "Title", "RIDE OVER", {0.5f, 1}, {700, 50}, {0, -40}, 34, TextAnchor::MiddleCenter, White,
          true);
    Label(card, "ScoreCaption", "SCORE", {0.5f, 1}, {300, 30}, {0, -86}, 20, TextAnchor::MiddleCenter);
    panel->totalScore = Label(card, "TotalScore", "0", {0.5f, 1}, {500, 70}, {0, -130}, 60,
                              TextAnchor::MiddleCenter, Gold, true);
    // Caption and figure hang on one element, so the pair can be moved or hidden together.
    GameObject* best = Element(card, "Best", {0.5f, 1}, {400, 30}, {0, -182});
    Label(&best->transform, "Caption", "BEST", {0.5f, 0.5f}, {100, 30}, {-50, 0}, 20,
          TextAnchor::MiddleRight);
    panel->highScoreText = Label(&best->transform, "HighScore", "0", {0.5f, 0.5f}, {200, 30}, {110, 0}, 22,
                                 TextAnchor::MiddleLeft, White, true);

    Label(card, "CoinsCaption", "COINS", {0.5f, 0.5f}, {150, 30}, {230, 112}, 18, TextAnchor::MiddleRight);
    Line(card, 0, "DistanceLine", "Distance (km)", panel->totalDistance, panel->totalDistanceMoney);
    Line(card, 1, "NearMissLine", "Near misses", panel->totalNearMiss, panel->totalNearMissMoney);
    Line(card, 2, "HighSpeedLine", "High speed (s)", panel->totalOverspeed, panel->totalOverspeedMoney);
    Line(card, 3, "WrongWayLine", "Wrong way (s)", panel->totalOppositeDirection,
         panel->totalOppositeDirectionMoney);

    GameObject* total = Element(card, "TotalLine", {0.5f, 0.5f}, {640, 50}, {0, -150});
    // 0.32 is 4 times 0.08, the turn after the last row's 0.24. Adding a row means raising it here
    // and on the counter below.
    total->AddComponent<LabelSlide>()->delay = 0.32f;
    Panel(&total->transform, "Rule", {0.5f, 1}, {640, 2}, {0, 0}, Vector4(1, 1, 1, 0.5f));
    Label(&total->transform, "Caption", "Total", {0, 0.5f}, {300, 50}, {170, 0}, 28, TextAnchor::MiddleLeft,
          White, true);
    // With centred pivots the right edge is at -115 + 100 = -15 from the line's end, the same as
    // the rows' coins at -90 + 75. Widening the box means shifting it by half the difference to
    // keep the column straight.
    panel->totalMoney = Label(&total->transform, "Coins", "0", {1, 0.5f}, {200, 50}, {-115, 0}, 30,
                              TextAnchor::MiddleRight, Gold, true);
    panel->totalMoney->gameObject->AddComponent<NumberCounter>()->delay = 0.32f;

    Button* restart = TextButton(card, "RestartButton", "RESTART", {0.5f, 0}, {250, 64}, {-140, 60});
    // The handler is named by a string and looked for on `ride`, so its header is not needed here,
    // but a renamed class or operation would still compile and leave this binding wrong.
    restart->BindOperation(ride, "KQ_GamePlayHandler", "RestartGame");
    Button* garage = TextButton(card, "GarageButton", "GARAGE", {0.5f, 0}, {250, 64}, {140, 60}, ButtonGrey);
    garage->BindOperation(ride, "KQ_GamePlayHandler", "MainMenu");

    // Hidden last, once the whole tree stands; the panel holds the body as `content` to bring it
    // back.
    body->SetActive(false);
    return panel;
}

} // namespace Hud
