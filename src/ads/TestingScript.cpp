/*
 * Polls the full-screen ad controller in every Update and writes its two progress states into
 * labels; without a controller the labels keep their last text.
 */
#include "ads/TestingScript.h"

#include "ads/ApplovinAdsController.h"
#include "platform/ui/Text.h"

PR_DESCRIBE(TestingScript) {}

namespace {
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}
} // namespace

void TestingScript::Update() {
    ApplovinAdsController* full = ApplovinAdsController::Instance();
    if (!full) return;
    // Each label is optional, and an unset one is skipped.
    if (Text* t = a.Get())
        t->SetText(std::string("isInterstitialInProgress ") + TrueFalse(full->IsInterstitialInProgress()));
    if (Text* t = b.Get())
        t->SetText(std::string("isRewardedInProgress ") + TrueFalse(full->IsRewardedInProgress()));
}
