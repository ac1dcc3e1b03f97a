/*
 * Draws one ad banner as a strip on an overlay canvas of its own, shown while the newest load has
 * filled and the banner is neither hidden nor destroyed. LoadAd numbers each load and passes the
 * number to the SDK; LoadFinished, on the SDK's thread, only stores the number that filled. The
 * interface is touched in Sync and RemoveStrip, so a fill becomes visible at the next Sync, not at
 * the moment it arrives.
 */
#include "platform/sdk/BannerView.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/BannerSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// Fractions of the screen with y growing upwards, so the top edge is y = 1. Sync uses the result
// both as anchor and as pivot.
Vector2 AnchorOf(AdPosition p) {
    switch (p) {
    case AdPosition::Top:
        return {0.5f, 1.f};
    case AdPosition::Bottom:
        return {0.5f, 0.f};
    case AdPosition::TopLeft:
        return {0.f, 1.f};
    case AdPosition::TopRight:
        return {1.f, 1.f};
    case AdPosition::BottomLeft:
        return {0.f, 0.f};
    case AdPosition::BottomRight:
        return {1.f, 0.f};
    case AdPosition::Center:
        return {0.5f, 0.5f};
    }
    return {0.5f, 1.f};
}

// The smart banner's height for a screen this many canvas units high.
float SmartHeight(float screenHeight) {
    // Both limits are inclusive: 400 gives 32, 720 gives 50 and anything above gives 90.
    return screenHeight <= 400 ? 32.f : screenHeight <= 720 ? 50.f : 90.f;
}
} // namespace

BannerView::BannerView(BannerSdk& owner, std::weak_ptr<bool> ownerAlive, std::string unit, AdSize adSize,
                       AdPosition at)
    : sdk(&owner), sdkAlive(std::move(ownerAlive)), adUnitId(std::move(unit)), size(adSize), position(at) {}

BannerView::~BannerView() {
    RemoveStrip();
}

// The raw `sdk` pointer may be used only after this returns true; the weak flag tells whether its
// owner still exists.
bool BannerView::Usable(const char* what) const {
    if (destroyed) {
        Log::Error("Banner SDK: ", what, " on the destroyed banner of '", adUnitId, "'");
        return false;
    }
    if (!sdkAlive.lock()) {
        Log::Error("Banner SDK: ", what, " on a banner of '", adUnitId, "' after the SDK has gone");
        return false;
    }
    return true;
}

void BannerView::LoadAd(const AdRequest& request) {
    if (!Usable("load")) return;
    // Raised before the request starts, so an earlier fill stops counting at once: with load 1
    // filled, this makes 2, IsLoaded turns false and the Sync below hides the old strip.
    ++generation;
    sdk->StartLoad(weak_from_this(), adUnitId, request, generation);
    Sync();
}

void BannerView::LoadFinished(int loadGeneration, bool filled) {
    // A failed load leaves the number alone, so the banner stays unloaded.
    if (filled) filledGeneration = loadGeneration;
}

void BannerView::Show() {
    if (!Usable("show")) return;
    hidden = false;
    Sync();
}

void BannerView::Hide() {
    if (!Usable("hide")) return;
    hidden = true;
    Sync();
}

void BannerView::Destroy() {
    if (destroyed) return;
    destroyed = true;
    RemoveStrip();
}

// The first test keeps a banner that was never loaded, where both numbers are 0, from counting as
// loaded.
bool BannerView::IsLoaded() const {
    // A new load replaces what showed: the banner waits for its outcome.
    return generation > 0 && filledGeneration.load() == generation;
}

bool BannerView::IsShowing() const {
    return !destroyed && !hidden && IsLoaded() && strip;
}

UiRect BannerView::ScreenRect() const {
    if (!IsShowing()) return {};
    GameObject* o = strip.Get();
    // `strip` refers to the whole canvas; the visible box is its first child, so that is what gets
    // measured.
    auto* box = o->transform.Children().empty()
                    ? nullptr
                    : o->transform.Children().front()->gameObject->GetComponent<RectTransform>();
    return box ? box->ScreenRect() : UiRect{};
}

void BannerView::RemoveStrip() {
    if (GameObject* o = strip.Get())
        if (Engine* e = Engine::CurrentOrNull()) e->Destroy(o);
    strip.Reset();
}

void BannerView::Sync() {
    bool want = !destroyed && !hidden && IsLoaded() && Engine::CurrentOrNull();
    if (!want) {
        // Switched off rather than destroyed, so that a later Show can reuse it.
        if (strip) strip->SetActive(false);
        if (destroyed) RemoveStrip();
        return;
    }
    if (strip) {
        strip->SetActive(true);
        return;
    }
    GameObject* root = AdOverlay::MakeCanvas("Banner " + adUnitId, AdOverlay::BannerOrder);
    Vector2 anchor = AnchorOf(position);
    GameObject* box = GameObject::Create("Strip", &root->transform);
    auto* rect = box->AddComponent<RectTransform>();
    if (size.smart) {
        // Full width at the position's edge.
        float height = SmartHeight(root->GetComponent<Canvas>()->Size().y);
        rect->anchorMin = {0.f, anchor.y};
        rect->anchorMax = {1.f, anchor.y};
        rect->pivot = {0.5f, anchor.y};
        rect->sizeDelta = {0.f, height};
        rect->anchoredPosition = Vector2(0.f);
    } else {
        rect->SetAnchored(anchor, Vector2(float(size.width), float(size.height)));
        // With pivot equal to anchor the box stays inside the screen: at TopRight, its own top
        // right corner sits at {1, 1}.
        rect->pivot = anchor;
    }
    box->AddComponent<Image>()->color = Vector4(0.98f, 0.85f, 0.2f, 1.f);
    Button* button = box->AddComponent<Button>();
    // Held weakly, so the button's handler does not keep the banner alive.
    std::weak_ptr<BannerView> self = weak_from_this();
    button->onClick.Add([self] {
        if (auto v = self.lock()) v->onAdClicked.Raise();
    });
    AdOverlay::MakeLabel(box, "Ad - " + adUnitId, 18, Vector4(0.1f, 0.1f, 0.1f, 1.f));
    strip = root;
}
