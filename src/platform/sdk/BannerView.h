#pragma once
// A banner of the banner SDK stand-in, as the real SDK's banner view: made for an ad unit, a
// size and a screen position, filled by LoadAd (it shows itself once loaded, no separate show
// needed), shown, hidden and destroyed. Its load outcome arrives after the unit's latency, with
// onAdLoaded or onAdFailedToLoad raised on the SDK's thread. The banner is drawn as a strip
// at its position, over the game; a click on it raises onAdClicked and opens nothing.
// Calls on a destroyed banner (or after the SDK is gone) are logged and ignored.

#include "platform/engine/GameObject.h"
#include "platform/sdk/BannerTypes.h"
#include "platform/sdk/SdkEvent.h"
#include "platform/ui/UiRect.h"

#include <atomic>
#include <memory>
#include <string>

class BannerSdk;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    SdkEvent<> onAdLoaded;
    SdkEvent<LoadAdError> onAdFailedToLoad;
    SdkEvent<> onAdClicked;

    BannerView(BannerSdk& sdk, std::weak_ptr<bool> sdkAlive, std::string adUnitId, AdSize size,
               AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    const std::string& AdUnitId() const { return adUnitId; }
    AdSize Size() const { return size; }
    AdPosition Position() const { return position; }
    bool IsLoaded() const;
    bool IsHidden() const { return hidden; }
    bool IsDestroyed() const { return destroyed; }
    // Drawn on screen now (loaded, not hidden, not destroyed).
    bool IsShowing() const;
    // The strip on screen in pixels; empty when not drawn.
    UiRect ScreenRect() const;

    // The SDK's side (main thread): draws or removes the strip to match the state.
    void Sync();
    // The SDK's side (its thread): a load finished.
    void LoadFinished(int loadGeneration, bool filled);

private:
    void RemoveStrip();
    bool Usable(const char* what) const;

    BannerSdk* sdk;
    std::weak_ptr<bool> sdkAlive;
    std::string adUnitId;
    AdSize size;
    AdPosition position;
    bool hidden = false;
    std::atomic<bool> destroyed{false};   // read by the SDK's thread too
    int generation = 0;                   // each load request; main thread
    std::atomic<int> filledGeneration{0}; // the last load that filled; written by the SDK's thread
    Ref<GameObject> strip;
};
