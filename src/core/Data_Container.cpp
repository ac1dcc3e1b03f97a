/*
 * Keeps the coin and cash balances in the preference store, not in the object, so they can be read
 * back after a restart. Coin changes made through the instance are written first and announced
 * through onCoinsUpdate afterwards, so a listener that reads the balance gets the new one. Code
 * that changes coins inside its own store transaction gets no such announcement and calls
 * CoinsChanged once it is done.
 */
#include "core/Data_Container.h"

#include "core/PrefKeys.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"

PR_DESCRIBE(Data_Container) {
    type.Operation("RewardedAdWatched", &Data_Container::RewardedAdWatched);
    type.StaticOperation("CoinsAddition", &Data_Container::CoinsAddition);
    // The cast picks the overload without a transaction; the bare name would be ambiguous.
    type.StaticOperation("DailyRewardCallBack",
                         static_cast<void (*)(int32_t, int32_t)>(&Data_Container::DailyRewardCallBack));
    type.StaticOperation("TimeRewardCallBack", &Data_Container::TimeRewardCallBack);
    type.StaticOperation("OnAchievementCallBack", &Data_Container::OnAchievementCallBack);
    type.StaticOperation("AchievementAddProgress", &Data_Container::AchievementAddProgress);
    type.Property("Coins", &Data_Container::Coins);
    type.Property("Cash", &Data_Container::Cash);
}

int32_t Data_Container::Coins() const {
    return PreferenceStore::Current().GetInt(PrefKeys::Currency, 0);
}

void Data_Container::SetCoins(int32_t value) {
    PreferenceStore::Current().SetInt(PrefKeys::Currency, value);
    onCoinsUpdate.Invoke();
}

int32_t Data_Container::Cash() {
    return PreferenceStore::Current().GetInt(PrefKeys::Cash, 0);
}
// Unlike SetCoins, this raises no event.
void Data_Container::SetCash(int32_t value) {
    PreferenceStore::Current().SetInt(PrefKeys::Cash, value);
}

// For callers without a reference to the instance. With no instance loaded the coins are not
// stored, only logged.
void Data_Container::CoinsAddition(int32_t coins) {
    Data_Container* data = Instance();
    if (!data) {
        Log::Error("CoinsAddition(", coins, "): there is no Data_Container in the loaded scenes");
        return;
    }
    data->AddCoins(coins);
}

void Data_Container::AddCoins(int32_t coins) {
    PreferenceStore::Current().AddInt(PrefKeys::Currency, coins);
    onCoinsUpdate.Invoke();
}

// The balance is read, checked and reduced in one transaction, and grant writes the bought goods
// through the same one, so price and goods belong together. With 500 coins a price of 300 leaves
// 200 and returns true; a price of 600 cancels before grant is called. An empty grant just takes
// the coins.
bool Data_Container::SpendCoins(int32_t price, const std::function<void(StoreTransaction&)>& grant) {
    PR_REQUIRE_OR(price >= 0, return false, "a purchase with the negative price ", price, " was refused");
    const bool spent = PreferenceStore::Current().Transaction([&](StoreTransaction& t) {
        const int32_t balance = t.GetInt(PrefKeys::Currency, 0);
        if (balance < price) {
            t.Cancel();
            return;
        }
        t.SetInt(PrefKeys::Currency, balance - price);
        if (grant) grant(t);
    });
    // Raised after the transaction has ended, so listeners don't run in the middle of it.
    if (spent) onCoinsUpdate.Invoke();
    return spent;
}

// The reward depends on currentRewardedAdId, which must still hold the id of the ad that was
// watched. Id 0 is passed on to the store by operation name, and only while that component is
// active and enabled.
void Data_Container::RewardedAdWatched() {
    switch (currentRewardedAdId) {
    case 0: {
        Component* store = watchVideoStore.Get();
        if (store && store->IsActiveAndEnabled()) {
            Value slot = 0;
            store->CallOperation("WatchVideoSuccess", std::span<const Value>(&slot, 1));
        }
        break;
    }
    case 999:
    case 9999:
        AddCoins(1000);
        break;
    default:
        break; // other ids grant nothing
    }
}

// Days count from 0 to 6; any other day pays nothing and logs nothing.
void Data_Container::DailyRewardCallBack(int32_t day, int32_t reward) {
    if (day < 0 || day > 6) return;
    CoinsAddition(reward);
}

// Adds the reward to the caller's transaction, so it is stored together with whatever else the
// caller writes there.
void Data_Container::DailyRewardCallBack(int32_t day, int32_t reward, StoreTransaction& t) {
    if (day < 0 || day > 6) return;
    t.AddInt(PrefKeys::Currency, reward);
}

// Silent without an instance, unlike CoinsAddition: the coins are already stored, and only the
// announcement is dropped.
void Data_Container::CoinsChanged() {
    if (Data_Container* data = Instance()) data->onCoinsUpdate.Invoke();
}

void Data_Container::TimeRewardCallBack(int32_t index) {
    Log::Error("Claimed Time Reward With Index : ", index);
}

void Data_Container::OnAchievementCallBack(int32_t) {}
void Data_Container::AchievementAddProgress(int32_t, int32_t) {}

void Data_Container::OnCreated() {
    Singleton::OnCreated();
}
void Data_Container::OnDestroyed() {
    Singleton::OnDestroyed();
}

void Data_Container::Start() {
    gameObject->GetEngine().DontDestroyOnLoad(gameObject);
}

PR_DESCRIBE(DontDestroyOnLoadInstance) {}

// Marks the object it sits on, so adding this component is enough to carry an object across scene
// loads.
void DontDestroyOnLoadInstance::Awake() {
    gameObject->GetEngine().DontDestroyOnLoad(gameObject);
}
