#pragma once
// The persistent data component: the highway coin balance ("Currency"), its change event, and
// the callbacks through which rewarded videos, the daily calendar, timed rewards and
// achievements grant coins.

#include "core/Singleton.h"
#include "platform/engine/Event.h"

#include <cstdint>
#include <functional>

class StoreTransaction;

class Data_Container : public Singleton<Data_Container> {
    PR_COMPONENT(Data_Container, Singleton<Data_Container>)
public:
    // Raised after every write through SetCoins or AddCoins.
    Event<> onCoinsUpdate;
    // The rewarded-video store (registered by the store when it starts, if still empty);
    // reward id 0 is routed to its "WatchVideoSuccess" operation.
    Ref<Component> watchVideoStore;
    // Which reward the next completed rewarded video grants; set by whoever asks for the video.
    static inline int32_t currentRewardedAdId = 0;

    int32_t Coins() const;
    void SetCoins(int32_t value);
    // Adds to the latest saved balance, so that no coins another copy of the game added are
    // lost; the balance stops at the limits of a 32-bit integer.
    void AddCoins(int32_t coins);
    // A purchase: takes `price` coins and runs `grant` (which writes what was bought) in one
    // store transaction, so the coins never go without the item nor the item come without the
    // coins. Refused, with nothing changed, when the latest saved balance is below the price or
    // `grant` cancels the transaction (the item is owned already). Raises onCoinsUpdate when the
    // coins were taken; returns whether they were.
    bool SpendCoins(int32_t price, const std::function<void(StoreTransaction&)>& grant);
    static int32_t Cash();
    static void SetCash(int32_t value);

    // The general way to grant coins.
    static void CoinsAddition(int32_t coins);
    void RewardedAdWatched();
    static void DailyRewardCallBack(int32_t day, int32_t reward);
    // The same inside the calendar's own transaction, so that its prize and its bookkeeping are
    // saved together; the caller raises onCoinsUpdate through CoinsChanged once it committed.
    static void DailyRewardCallBack(int32_t day, int32_t reward, StoreTransaction& t);
    // Raises onCoinsUpdate of the registered container, if there is one.
    static void CoinsChanged();
    static void TimeRewardCallBack(int32_t index);
    static void OnAchievementCallBack(int32_t achievementId);
    static void AchievementAddProgress(int32_t id, int32_t countProgress);

    void Start() override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

// Marks the object it sits on to survive scene loads.
class DontDestroyOnLoadInstance : public Component {
    PR_COMPONENT(DontDestroyOnLoadInstance, Component)
public:
    void Awake() override;
};
