// Adds and transactions: sums that stop at the 32-bit limits, writes saved all together or not
// at all, and reads inside a transaction that see what another copy of the game saved.

#include "platform/store/StoreTransaction.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>
#include <optional>

namespace {

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();

std::unique_ptr<PreferenceStore> OpenStore(const TempDirectory& dir) {
    PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
    EXPECT_TRUE(opened.Ok()) << opened.error;
    return std::move(opened.store);
}

TEST(StoreAdd, StopsAtTheLimitsAndCountsOtherValuesAsZero) {
    struct Case {
        std::optional<int32_t> saved; // none: the key is absent
        int32_t delta;
        int32_t expected;
    };
    const Case cases[] = {
        {std::nullopt, 25, 25}, {100, 25, 125}, {Max, 25, Max},      {Max - 10, 25, Max},
        {Max, 1, Max},          {Min, -1, Min}, {Min + 3, -10, Min}, {Min, Max, -1},
        {Max, Min, -1},         {0, Min, Min},  {-5, Min, Min},      {Max, -Max, 0},
    };
    TempDirectory dir;
    Log::Capture log;
    std::unique_ptr<PreferenceStore> store = OpenStore(dir);
    ASSERT_TRUE(store);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string key = "Counter" + std::to_string(i);
        if (c.saved) store->SetInt(key, *c.saved);
        EXPECT_EQ(store->AddInt(key, c.delta), c.expected) << "case " << i;
        EXPECT_EQ(store->GetInt(key), c.expected) << "case " << i;
    }
    // A key saved under another type becomes an int.
    store->SetString("Currency", "lots");
    EXPECT_EQ(store->AddInt("Currency", 5), 5);
    EXPECT_EQ(store->Entries().front().Type(), PreferenceStore::ValueType::Int);

    store.reset();
    store = OpenStore(dir);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(store->GetInt("Counter" + std::to_string(i)), cases[i].expected)
            << "case " << i << " saved";
    EXPECT_EQ(store->GetInt("Currency"), 5);
    EXPECT_EQ(log.ErrorText(), "");
}

// A purchase: the price leaves the balance and the item is granted, or neither.
bool Buy(PreferenceStore& store, const std::string& item, int32_t price) {
    return store.Transaction([&](StoreTransaction& t) {
        if (t.GetInt("Currency") < price || t.GetInt(item) == 1) return t.Cancel();
        t.AddInt("Currency", -price);
        t.SetInt(item, 1);
    });
}

TEST(StoreTransactionTest, ReadsWhatAnotherCopySavedAndCancelsWithoutATrace) {
    TempDirectory dir;
    Log::Capture log;
    std::unique_ptr<PreferenceStore> first = OpenStore(dir);
    std::unique_ptr<PreferenceStore> second = OpenStore(dir);
    ASSERT_TRUE(first && second);
    first->SetInt("Currency", 100);
    second->Refresh();

    EXPECT_TRUE(Buy(*first, "Bike1Owned", 80));
    // The second copy has not looked since, and still shows 100 coins; the transaction reads
    // the 20 that are saved and refuses the purchase.
    EXPECT_EQ(second->GetInt("Currency"), 100);
    EXPECT_FALSE(Buy(*second, "Bike2Owned", 80));
    EXPECT_EQ(second->GetInt("Currency"), 20);
    EXPECT_FALSE(second->HasKey("Bike2Owned"));
    EXPECT_TRUE(second->HasKey("Bike1Owned"));
    EXPECT_TRUE(Buy(*second, "Helmet", 20));

    first.reset();
    second.reset();
    std::unique_ptr<PreferenceStore> again = OpenStore(dir);
    EXPECT_EQ(again->GetInt("Currency"), 0);
    EXPECT_EQ(again->GetInt("Bike1Owned"), 1);
    EXPECT_FALSE(again->HasKey("Bike2Owned"));
    EXPECT_EQ(again->GetInt("Helmet"), 1);
    EXPECT_EQ(log.ErrorText(), "");
}

TEST(StoreTransactionTest, AWriteTheFileRefusesTakesTheEarlierOnesBackWithIt) {
    TempDirectory dir;
    std::unique_ptr<PreferenceStore> store = OpenStore(dir);
    ASSERT_TRUE(store);
    store->SetInt("Currency", 100);
    // Another program makes the file refuse one key.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / PreferenceStore::FileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Bike1Owned' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);

    Log::Capture log;
    EXPECT_TRUE(Buy(*store, "Bike1Owned", 80));
    std::vector<std::string> errors = log.Lines(Log::Channel::Error);
    ASSERT_EQ(errors.size(), 1u) << log.ErrorText();
    EXPECT_NE(errors[0].find("\"Currency\", \"Bike1Owned\" were not saved"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
    // The running game goes on with the purchase, as with any write the file refuses.
    EXPECT_EQ(store->GetInt("Currency"), 20);
    EXPECT_EQ(store->GetInt("Bike1Owned"), 1);
    // Later writes still work.
    store->SetInt("HighScore", 7);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << log.ErrorText();

    ASSERT_EQ(sqlite3_exec(other, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.reset();
    store = OpenStore(dir);
    EXPECT_EQ(store->GetInt("Currency"), 100);
    EXPECT_FALSE(store->HasKey("Bike1Owned"));
    EXPECT_EQ(store->GetInt("HighScore"), 7);
}

TEST(StoreTransactionTest, TheStoreItselfIsNotWrittenInsideATransaction) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<PreferenceStore>(const TempDirectory&)> open;
    };
    const Case cases[] = {
        {"file", [](const TempDirectory& dir) { return OpenStore(dir); }},
        {"memory", [](const TempDirectory&) { return PreferenceStore::OpenInMemory(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        std::unique_ptr<PreferenceStore> store = c.open(dir);
        ASSERT_TRUE(store);
        Log::Capture log;
        bool nested = true;
        EXPECT_TRUE(store->Transaction([&](StoreTransaction& t) {
            t.SetInt("Currency", 10);
            store->SetInt("Currency", 99);
            store->DeleteAll();
            nested = store->Transaction([](StoreTransaction& inner) { inner.SetInt("Currency", 98); });
            EXPECT_EQ(store->AddInt("Currency", 1), 0); // memory has not changed yet
            EXPECT_EQ(t.GetInt("Currency"), 10);
        }));
        EXPECT_FALSE(nested);
        EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 4u) << log.ErrorText();
        EXPECT_EQ(store->GetInt("Currency"), 10);

        // A cancelled transaction leaves memory as it was, even for keys it deleted.
        EXPECT_FALSE(store->Transaction([](StoreTransaction& t) {
            t.DeleteKey("Currency");
            t.SetString("Colour", "Red");
            t.Cancel();
        }));
        EXPECT_EQ(store->GetInt("Currency"), 10);
        EXPECT_FALSE(store->HasKey("Colour"));
    }
}

} // namespace
