/*
 * Builds a full-screen ad over the game, runs its countdown and tells the mediation SDK what the
 * player did. Create lays out the canvas, makes it the modal and binds the buttons; Update then
 * adds up real time, reports the reward once and has Refresh redraw the controls. Close and
 * OnDestroy both end in Finish, which the closed flag lets through a single time. The SDK is held
 * by plain pointer, so sdkAlive is checked before each call to it.
 */
#include "platform/sdk/FullScreenAdView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

// Create binds the buttons by the names "Close" and "ClickAd", so a name changed here must change
// there too.
PR_DESCRIBE(FullScreenAdView) {
    type.Operation("Close", &FullScreenAdView::Close);
    type.Operation("ClickAd", &FullScreenAdView::ClickAd);
    type.Property("kind", &FullScreenAdView::kind, {"Interstitial", "Rewarded"});
    type.Property("elapsed", &FullScreenAdView::elapsed);
    type.Property("rewardEarned", &FullScreenAdView::rewardEarned);
    type.Property("closeAvailable", &FullScreenAdView::CloseAvailable);
}

FullScreenAdView* FullScreenAdView::Create(MediationSdk& sdk, std::weak_ptr<bool> sdkAlive, AdKind kind,
                                           const MediationAdInfo& info, float closeDelaySeconds,
                                           float videoSeconds, const MediationReward& reward) {
    bool rewarded = kind == AdKind::Rewarded;
    GameObject* root =
        AdOverlay::MakeCanvas(rewarded ? "RewardedAd" : "InterstitialAd", AdOverlay::FullScreenOrder);
    AdOverlay::MakePanel(root, "Backdrop", Vector4(0.f, 0.f, 0.f, 0.85f));
    GameObject* card = AdOverlay::MakeElement(root, "Card", Vector2(0.5f), Vector2(720, 480));
    AdOverlay::MakePanel(card, "Face",
                         rewarded ? Vector4(0.16f, 0.3f, 0.5f, 1.f) : Vector4(0.3f, 0.2f, 0.45f, 1.f));

    GameObject* title =
        AdOverlay::MakeElement(card, "Title", Vector2(0.5f, 1.f), Vector2(680, 80), Vector2(0, -20));
    AdOverlay::MakeLabel(title, rewarded ? "Rewarded video" : "Advertisement", 40, Vector4(1.f));
    GameObject* body = AdOverlay::MakeElement(card, "Body", Vector2(0.5f), Vector2(680, 120), Vector2(0, 30));
    AdOverlay::MakeLabel(
        body, info.networkName + " - " + info.adUnitId + (info.personalized ? "" : "\nNon-personalised ad"),
        22, Vector4(0.9f, 0.9f, 0.9f, 1.f));
    GameObject* timer =
        AdOverlay::MakeElement(card, "Countdown", Vector2(0.5f, 0.f), Vector2(680, 50), Vector2(0, 110));
    Text* countdown = AdOverlay::MakeLabel(timer, "", 26, Vector4(1.f, 0.9f, 0.4f, 1.f));

    Button* learnMore = AdOverlay::MakeButton(card, "LearnMore", "Learn more", Vector2(0.5f, 0.f),
                                              Vector2(260, 64), Vector2(0, 50));
    Button* close = AdOverlay::MakeButton(card, "CloseButton", rewarded ? "Close" : "X", Vector2(1.f),
                                          Vector2(rewarded ? 120 : 64, 64), Vector2(-50, -50));

    FullScreenAdView* view = root->AddComponent<FullScreenAdView>();
    view->sdk = &sdk;
    view->sdkAlive = std::move(sdkAlive);
    view->kind = kind;
    view->info = info;
    view->reward = reward;
    // A rewarded ad waits 0 seconds, so its close control is available from the start. For an
    // interstitial a negative delay counts as 0.
    view->closeDelay = rewarded ? 0.f : std::max(0.f, closeDelaySeconds);
    view->videoLength = rewarded ? std::max(0.f, videoSeconds) : 0.f;
    view->closeButton = close;
    view->learnMoreButton = learnMore;
    view->countdown = countdown;
    close->BindOperation(view, "Close");
    learnMore->BindOperation(view, "ClickAd");

    UiSystem& ui = UiSystem::Get();
    ui.SetModal(root->GetComponent<Canvas>());
    // The signal names the canvas that holds the modal, and only this view's own canvas may close
    // this ad. Finish disconnects it, because the handler keeps a plain pointer to the view.
    view->backConnection = ui.onModalBack.Connect([view](Canvas* holder) {
        if (holder && holder->gameObject == view->gameObject) view->OnBack();
    });
    // Sets the close control and the countdown text before the first Update, so they are right
    // from the start.
    view->Refresh();
    return view;
}

bool FullScreenAdView::CloseAvailable() const {
    return !closed && elapsed >= closeDelay;
}

void FullScreenAdView::Update() {
    if (closed) return;
    elapsed += Time::UnscaledDeltaTime();
    // The flag is set before the SDK is told, so the reward is reported once. Closing earlier sets
    // closed, which stops Update, and the reward is then never earned.
    if (kind == AdKind::Rewarded && !rewardEarned && elapsed >= videoLength) {
        rewardEarned = true;
        if (sdkAlive.lock()) sdk->ViewRewardEarned(*this);
        // Played to the end: Enter or A closes it now.
        if (Button* close = closeButton.Get()) UiSystem::Get().SetFocus(close);
    }
    Refresh();
}

void FullScreenAdView::Refresh() {
    Button* close = closeButton.Get();
    // Read before SetActive below, so the focus moves only on the change from hidden to showing
    // and is not pulled back every frame.
    bool wasShowing = close && close->gameObject->ActiveSelf();
    if (close) close->gameObject->SetActive(CloseAvailable());
    // The focus goes to the close control when it appears, so Enter or A can close the ad.
    if (close && !wasShowing && CloseAvailable() && kind == AdKind::Interstitial)
        UiSystem::Get().SetFocus(close);
    if (Text* t = countdown.Get()) {
        // Rounding up keeps an interstitial's count at 1 or more until the wait is over: a delay
        // of 5 with 3.2 seconds elapsed leaves 1.8 and reads "Close in 2".
        if (kind == AdKind::Interstitial)
            t->text =
                CloseAvailable() ? "" : "Close in " + std::to_string(int(std::ceil(closeDelay - elapsed)));
        else if (rewardEarned)
            // The game decides what the video pays; the network's own amount would only mislead.
            t->text = "Reward earned";
        else
            t->text = "Reward in " + std::to_string(int(std::ceil(videoLength - elapsed)));
    }
}

void FullScreenAdView::ClickAd() {
    if (closed) return;
    if (sdkAlive.lock()) sdk->ViewClicked(*this);
}

void FullScreenAdView::OnBack() {
    if (CloseAvailable()) Close();
}

void FullScreenAdView::Close() {
    // Also false once closed, so a repeated call does nothing.
    if (!CloseAvailable()) return;
    Finish();
    Engine::Current().Destroy(gameObject);
}

void FullScreenAdView::Finish() {
    if (closed) return;
    // Set first because the Destroy in Close leads to OnDestroy, which calls Finish again. The
    // modal is released before the SDK hears of it, since ViewClosed runs the game's handlers at
    // once and they may open another ad.
    closed = true;
    backConnection.Disconnect();
    if (Engine* e = Engine::CurrentOrNull())
        if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->ReleaseModal(GetComponent<Canvas>());
    if (sdkAlive.lock()) sdk->ViewClosed(*this);
}

void FullScreenAdView::OnDestroy() {
    // Removed some other way (the engine shutting down): the ad still counts as hidden.
    Finish();
}
