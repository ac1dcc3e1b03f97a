#include "core/ui/CoinsUpdater.h"

#include "core/Data_Container.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

#include <exception>
#include <string>

PR_DESCRIBE(CoinsUpdater) {
    type.Operation("Refresh", &CoinsUpdater::Refresh);
}

namespace {

// A failure in one step is logged and ends that step; the text keeps what it showed.
template <typename F> void Guarded(const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("CoinsUpdater ", step, ": ", e.what());
    }
}

} // namespace

void CoinsUpdater::OnEnable() {
    Guarded("enable", [&] {
        Refresh();
        if (Data_Container* data = Data_Container::Instance())
            coinsChanged = data->onCoinsUpdate.Connect([this] { Refresh(); });
    });
}

void CoinsUpdater::OnDisable() {
    Guarded("disable", [&] { coinsChanged.Disconnect(); });
}

void CoinsUpdater::Refresh() {
    Guarded("refresh", [&] {
        Text* text = coinsText.Get();
        Data_Container* data = Data_Container::Instance();
        if (!text || !data) return;
        int32_t coins = data->Coins();
        // An older version may have left a negative balance: it buys nothing and shows as 0.
        PR_REQUIRE_OR(coins >= 0, coins = 0, "the saved coin balance ", coins, " is negative; showing 0");
        text->SetText(std::to_string(coins));
    });
}
