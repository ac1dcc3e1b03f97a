/*
 * Builds the daily rewards screen once and then redraws it every frame from the rewards package,
 * which holds the real state. Open creates the tiles, timed rows and buttons, takes the modal hold
 * and runs the first Refresh. Refresh copies the package's state into colours, texts and enabled
 * buttons, then relinks the arrows and moves the focus off any button that has gone off. Claims go
 * to the package and are followed by a Refresh, so the screen itself never decides what is due.
 */
#include "platform/sdk/DailyRewardCalendarView.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/DailyRewardsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <cstdio>
#include <cstdlib>

// The buttons made in Open are bound to these operations by name, so the strings here and there
// must stay the same.
PR_DESCRIBE(DailyRewardCalendarView) {
    type.Operation("Claim", &DailyRewardCalendarView::Claim);
    type.Operation("ClaimTimed", &DailyRewardCalendarView::ClaimTimed);
    type.Operation("Close", &DailyRewardCalendarView::Close);
    type.Property("day", &DailyRewardCalendarView::Day);
    type.Property("claimable", &DailyRewardCalendarView::Claimable);
    type.Property("status", &DailyRewardCalendarView::Status);
}

namespace {

const Vector4 White{1, 1, 1, 1};
const Vector4 Gold{1, 0.84f, 0.25f, 1};
const Vector4 Claimed{0.16f, 0.42f, 0.24f, 1};
const Vector4 Today{0.85f, 0.55f, 0.1f, 1};
const Vector4 Later{0.16f, 0.2f, 0.32f, 1};
const Vector4 Green{0.2f, 0.62f, 0.3f, 1};
const Vector4 Grey{0.3f, 0.33f, 0.4f, 1};
const Vector4 Focus{1, 0.8f, 0.1f, 1};

// The offset is measured from the parent's centre to the caption's centre, with y growing upwards.
Text* Caption(GameObject* parent, const std::string& name, const std::string& text, const Vector2& size,
              const Vector2& offset, int fontSize, const Vector4& colour, bool bold = false) {
    GameObject* o = AdOverlay::MakeElement(parent, name, Vector2(0.5f), size, offset);
    Text* t = AdOverlay::MakeLabel(o, text, fontSize, colour);
    if (bold) t->fontStyle = Text::FontStyle::Bold;
    return t;
}

// A button of the sheet: coloured, with a white bold label, framed while it has the focus.
Button* SheetButton(GameObject* parent, const std::string& name, const std::string& label,
                    const Vector2& anchor, const Vector2& size, const Vector2& offset,
                    const Vector4& colour) {
    Button* b = AdOverlay::MakeButton(parent, name, label, anchor, size, offset);
    if (Image* back = b->gameObject->GetComponent<Image>()) back->color = colour;
    if (Text* text = b->gameObject->GetComponentInChildren<Text>()) {
        text->color = White;
        text->fontStyle = Text::FontStyle::Bold;
    }
    FocusOutline::Add(b, size, Focus);
    return b;
}

// Hours are not wrapped into days: 3661 gives 01:01:01 and 90000 gives 25:00:00.
std::string Clock(int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

} // namespace

DailyRewardCalendarView* DailyRewardCalendarView::Open(DailyRewardsSdk& rewards) {
    GameObject* root = AdOverlay::MakeCanvas("DailyRewardCalendar", SortingOrder);
    AdOverlay::MakePanel(root, "Shade", Vector4(0, 0, 0, 0.6f));
    GameObject* sheet = AdOverlay::MakeElement(root, "Sheet", Vector2(0.5f), Vector2(1040, 600));
    AdOverlay::MakePanel(sheet, "Face", Vector4(0.07f, 0.09f, 0.15f, 0.97f));
    auto* view = root->AddComponent<DailyRewardCalendarView>();
    // Not owned: the package must outlive the screen. It has to be set before the Refresh at the
    // end, which does nothing while it is null.
    view->rewards = &rewards;
    Caption(sheet, "Title", "DAILY REWARDS", {600, 50}, {0, 255}, 34, Gold, true);

    const DailyRewardsSettings& s = rewards.Settings();
    // Tiles stand 140 apart around the fourth, from x = -420 to 420; at 128 wide, that leaves gaps
    // of 12.
    for (int i = 0; i < 7; ++i) {
        GameObject* tile = AdOverlay::MakeElement(sheet, "Day" + std::to_string(i + 1), Vector2(0.5f),
                                                  {128, 160}, {(i - 3) * 140.f, 110});
        GameObject* face = AdOverlay::MakePanel(tile, "Face", Later);
        Caption(tile, "Name", "DAY " + std::to_string(i + 1), {120, 30}, {0, 55}, 20, White, true);
        Caption(tile, "Reward", std::to_string(s.calendar[static_cast<size_t>(i)]), {120, 44}, {0, 8}, 30,
                Gold, true);
        Caption(tile, "Coins", "coins", {120, 24}, {0, -24}, 16, White);
        Text* state = Caption(tile, "State", "", {120, 30}, {0, -58}, 17, White, true);
        view->tiles.push_back({face->GetComponent<Image>(), state});
    }
    view->statusText = Caption(sheet, "Status", "", {960, 34}, {0, -5}, 21, White);
    view->claimButton = SheetButton(sheet, "ClaimButton", "CLAIM", Vector2(0.5f), {260, 60}, {0, -65}, Green);
    view->claimButton->BindOperation(view, "Claim");

    Caption(sheet, "TimedCaption", "TIMED REWARDS", {400, 30}, {0, -122}, 20, Gold, true);
    const int count = static_cast<int>(s.timedSeconds.size());
    for (int i = 0; i < count; ++i) {
        // Centres the row for whatever number of rewards the settings hold: three stand at -330, 0
        // and 330, two at -165 and 165.
        const float x = (i - (count - 1) / 2.f) * 330.f;
        GameObject* box = AdOverlay::MakeElement(sheet, "Gift" + std::to_string(i + 1), Vector2(0.5f),
                                                 {310, 64}, {x, -172});
        AdOverlay::MakePanel(box, "Face", Later);
        GameObject* left = AdOverlay::MakeElement(box, "Text", Vector2(0.f, 0.5f), {170, 64}, {10, 0});
        Text* wait = AdOverlay::MakeLabel(left, "", 18, White);
        wait->alignment = TextAnchor::MiddleLeft;
        // A button's pivot is its middle: half its width in from the box's right edge, and a bit.
        Button* claim =
            SheetButton(box, "ClaimButton", "CLAIM", Vector2(1.f, 0.5f), {120, 46}, {-70, 0}, Green);
        // The bound argument is the reward's index, which is also its place in `timed` and in the
        // package's settings.
        claim->BindOperation(view, "ClaimTimed", {i});
        view->timed.push_back({wait, claim});
    }
    Button* close = SheetButton(sheet, "CloseButton", "CLOSE", Vector2(0.5f, 0.f), {200, 52}, {0, 48}, Grey);
    close->BindOperation(view, "Close");
    view->closeButton = close;
    UiSystem& ui = UiSystem::Get();
    // The modal hold comes before the Refresh below, because KeepFocusWorking leaves the focus
    // alone unless this canvas holds it.
    ui.SetModal(root->GetComponent<Canvas>());
    // The event names the canvas it is meant for, so a press aimed at another modal does not close
    // this one. The handler captures a raw pointer, which is why ReleaseInterface has to
    // disconnect it.
    view->back = ui.onModalBack.Connect([view](Canvas* holder) {
        if (holder && holder->gameObject == view->gameObject) view->Close();
    });
    // With no focus left over from the game, the Refresh below picks the first one: CLAIM if it is
    // on, otherwise a timed reward near the middle, otherwise CLOSE.
    ui.SetFocus(nullptr);
    view->Refresh();
    return view;
}

// Polling keeps the countdowns running and lets a new day show up while the screen stays open.
void DailyRewardCalendarView::Update() {
    Refresh();
}

void DailyRewardCalendarView::Refresh() {
    if (!rewards) return;
    const DailyRewardsSdk::Calendar c = rewards->State();
    day = c.day;
    claimable = c.claimable;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int d = static_cast<int>(i);
        // `claimedThisWeek` is a count and `day` is an index from 0. With three days claimed and
        // the fourth due, both are 3: tiles 0 to 2 are CLAIMED, tile 3 is TODAY and the rest stay
        // plain.
        const bool done = d < c.claimedThisWeek;
        const bool today = c.claimable && d == c.day;
        if (Image* face = tiles[i].face.Get()) face->color = done ? Claimed : today ? Today : Later;
        if (Text* state = tiles[i].state.Get()) state->SetText(done ? "CLAIMED" : today ? "TODAY" : "");
    }
    if (c.clockBehind)
        status = "Your clock shows a day before your last claim: the next prize waits for that day to pass.";
    else if (c.claimable)
        status = "Day " + std::to_string(c.day + 1) + " is ready: claim your prize!";
    else
        status = "Come back tomorrow for day " + std::to_string(c.day + 1) + ".";
    // After a successful claim of day 3 the line reads "Claimed! Come back tomorrow for day 4."
    if (!lastResult.empty()) status = lastResult + " " + status;
    if (Text* t = statusText.Get()) t->SetText(status);
    if (Button* b = claimButton.Get()) b->SetInteractable(c.claimable);

    const DailyRewardsSettings& s = rewards->Settings();
    // The rows were made from the settings as they stood in Open, so both sizes limit the loop in
    // case the settings have changed since.
    for (size_t i = 0; i < timed.size() && i < s.timedSeconds.size(); ++i) {
        // Zero means ready. The -1 for an unknown index cannot come up here, since the loop stays
        // within the settings.
        const int64_t wait = rewards->SecondsUntilTimed(static_cast<int32_t>(i));
        if (Text* t = timed[i].wait.Get())
            t->SetText("REWARD " + std::to_string(i + 1) + (wait == 0 ? "   READY" : "   " + Clock(wait)));
        if (Button* b = timed[i].claim.Get()) b->SetInteractable(wait == 0);
    }
    // These two come last because both look at which buttons are on, as set just above.
    LinkNeighbours();
    KeepFocusWorking();
}

void DailyRewardCalendarView::LinkNeighbours() {
    // The timed row is entered at the button that works nearest its middle; where a named
    // neighbour is off, the arrows take the nearest button that way instead.
    Button* claim = claimButton.Get();
    Button* close = closeButton.Get();
    // With three rewards the search starts at index 1; a skip of -1 leaves none out. If no timed
    // reward works, this is null and CLAIM and CLOSE link straight to each other. Neighbours are
    // listed as up, down, left, right.
    Selectable* row = NearestTimed(static_cast<int>(timed.size()) / 2, -1);
    // Nothing lies beside CLAIM and CLOSE: left and right keep the focus where it is.
    if (claim) claim->neighbours = {{}, row ? row : close, claim, claim};
    if (close) close->neighbours = {row ? row : claim, {}, close, close};
    for (size_t i = 0; i < timed.size(); ++i) {
        Button* b = timed[i].claim.Get();
        if (!b) continue;
        // Along the row to the nearest one that works, or nowhere.
        Selectable* left = b;
        Selectable* right = b;
        // `left` is overwritten until the last working button before i, while `right` keeps the
        // first one after it. With 0 and 2 on and 1 off, right from 0 goes to 2. At an end of the
        // row the button points to itself, so the focus stays.
        for (size_t j = 0; j < timed.size(); ++j)
            if (Button* other = timed[j].claim.Get(); other && other->IsInteractable()) {
                if (j < i) left = other;
                if (j > i && right == b) right = other;
            }
        b->neighbours = {claim, close, left, right};
    }
}

// On equal distance the lower index wins: around 1, with 0 and 2 both working, it returns 0. Null
// when none works.
Selectable* DailyRewardCalendarView::NearestTimed(int centre, int skip) const {
    Selectable* best = nullptr;
    int bestDistance = 0;
    for (size_t i = 0; i < timed.size(); ++i) {
        Button* b = timed[i].claim.Get();
        const int distance = std::abs(static_cast<int>(i) - centre);
        if (static_cast<int>(i) == skip || !b || !b->IsInteractable() || (best && distance >= bestDistance))
            continue;
        best = b;
        bestDistance = distance;
    }
    return best;
}

// `from` may be null or lie outside this screen; both are treated like any button that is not a
// timed one.
Selectable* DailyRewardCalendarView::Working(const Selectable* from) const {
    int at = -1;
    for (size_t i = 0; i < timed.size(); ++i)
        if (from && timed[i].claim.Get() == from) at = static_cast<int>(i);
    // From a timed reward: the nearest other timed reward, then CLAIM; from anywhere else: CLAIM,
    // then the timed rewards from the middle out. CLOSE always works.
    Selectable* claim = claimButton.Get();
    Selectable* const order[] = {
        at >= 0 ? NearestTimed(at, at) : claim,
        at >= 0 ? claim : NearestTimed(static_cast<int>(timed.size()) / 2, -1),
        closeButton.Get(),
    };
    for (Selectable* s : order)
        if (s && s->IsInteractable()) return s;
    return nullptr;
}

void DailyRewardCalendarView::KeepFocusWorking() {
    UiSystem& ui = UiSystem::Get();
    const Canvas* modal = ui.Modal();
    // When another canvas holds the modal, or none does, the focus is not this screen's to move.
    if (!modal || modal->gameObject != gameObject) return;
    Selectable* focused = ui.Focused();
    // A working focus inside this screen is left alone, so the player's own moves survive the
    // check made each frame.
    if (focused && focused->IsInteractable() && focused->transform->IsChildOf(transform)) return;
    if (Selectable* next = Working(focused)) ui.SetFocus(next);
}

void DailyRewardCalendarView::Claim() {
    if (!rewards) return;
    const DailyRewardsSdk::Claim result = rewards->ClaimDaily();
    // Other results add no text, as the status line built from the package's state already gives
    // the reason for a day claimed or a clock set back.
    lastResult = result == DailyRewardsSdk::Claim::Granted ? "Claimed!" : "";
    Refresh();
}

void DailyRewardCalendarView::ClaimTimed(int index) {
    if (!rewards) return;
    rewards->ClaimTimed(index);
    // Shows the new wait and moves the focus off the spent button at once, without waiting for the
    // next Update.
    Refresh();
}

// Runs twice when the screen is closed, from Close and again from OnDestroy, so each step must
// bear repeating. The engine and its UI system are looked up with checks because either may
// already be gone at destruction.
void DailyRewardCalendarView::ReleaseInterface() {
    back.Disconnect();
    if (Engine* e = Engine::CurrentOrNull())
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->ReleaseModal(GetComponent<Canvas>());
}

void DailyRewardCalendarView::OnDestroy() {
    ReleaseInterface();
}

// The pointer and focus hold is given up first, so the game gets them back even if the object
// lingers until it is destroyed.
void DailyRewardCalendarView::Close() {
    ReleaseInterface();
    gameObject->SetActive(false);
    gameObject->GetEngine().Destroy(gameObject);
}
