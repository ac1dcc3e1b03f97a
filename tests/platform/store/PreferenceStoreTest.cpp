// Values, types and keys of the preference store, in a file and in memory.

#include "platform/store/PreferenceStore.h"
#include "platform/log/Log.h"
#include "platform/store/TempDirectory.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

using ValueType = PreferenceStore::ValueType;

// Gives a test its own directory, an error log capture and a store opened in that directory. Tests
// write through `store`, call Reopen and read the same keys again, so one test covers both what
// the running store holds and what reached the file.
class PreferenceStoreFileTest : public ::testing::Test {
protected:
    // Reports a failed open with EXPECT, because the ASSERT macros cannot be used in a function
    // that returns a value. Callers therefore check the returned pointer themselves.
    std::unique_ptr<PreferenceStore> OpenStore() {
        PreferenceStore::OpenResult opened = PreferenceStore::Open(dir.Path());
        EXPECT_TRUE(opened.Ok()) << opened.error;
        return std::move(opened.store);
    }

    // Closes the store and opens the file again, as the next launch of the game does.
    void Reopen() {
        // The old store goes first: in a plain assignment the new one would be opened while the
        // old one still existed, which is not what a new launch meets.
        store.reset();
        store = OpenStore();
        ASSERT_TRUE(store);
    }

    // A fatal failure here keeps googletest from running the test body, so a body may start using
    // `store` without a null check.
    void SetUp() override {
        store = OpenStore();
        ASSERT_TRUE(store);
    }

    // Members are destroyed in reverse order: the store closes first, while the log still captures
    // and the directory object still exists.
    TempDirectory dir;
    Log::Capture log;
    std::unique_ptr<PreferenceStore> store;
};

// The index of a case makes its key, such as "int4" for the smallest int32_t. Keep 99 out of the
// list, since the check reads with that default.
const int32_t intCases[] = {
    0, 1, -1, 1000000, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

const float floatCases[] = {0.f,
                            -0.f,
                            0.1f,
                            0.7f,
                            1.f / 3.f,
                            -14.25f,
                            FLT_MIN,
                            FLT_MAX,
                            -FLT_MAX,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};

// The explicit length 10 keeps the text behind the nul (3 characters, the nul, 6 more); without it
// the string would end at "nul". The last case is far longer than a 4096-byte database page.
const std::string stringCases[] = {"",
                                   "Red",
                                   "RGBA(1.000, 0.000, 0.000, 1.000)",
                                   "café – 自転車 🚲",
                                   std::string("nul\0inside", 10),
                                   "line\nbreak\ttab",
                                   std::string(100000, 'x')};

// Compares bit patterns because == calls 0.f and -0.f equal, while their bits differ (0x00000000
// and 0x80000000). A lost sign or a rounded last bit fails here.
void ExpectSameFloat(float expected, float actual, const std::string& what) {
    EXPECT_EQ(std::bit_cast<uint32_t>(expected), std::bit_cast<uint32_t>(actual))
        << what << ": expected " << expected << ", got " << actual;
}

TEST_F(PreferenceStoreFileTest, ValuesComeBackExactlyInMemoryAndAfterReopen) {
    // Captures by reference, so after Reopen the same lambda reads through the new store. The
    // defaults 99, 99.f and "absent" are in none of the lists, so a lost key cannot pass for a
    // stored value.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < std::size(intCases); ++i)
            EXPECT_EQ(store->GetInt("int" + std::to_string(i), 99), intCases[i]) << "int case " << i;
        for (size_t i = 0; i < std::size(floatCases); ++i)
            ExpectSameFloat(floatCases[i], store->GetFloat("float" + std::to_string(i), 99.f),
                            "float case " + std::to_string(i));
        for (size_t i = 0; i < std::size(stringCases); ++i)
            EXPECT_EQ(store->GetString("string" + std::to_string(i), "absent"), stringCases[i])
                << "string case " << i;
    };
    for (size_t i = 0; i < std::size(intCases); ++i)
        store->SetInt("int" + std::to_string(i), intCases[i]);
    for (size_t i = 0; i < std::size(floatCases); ++i)
        store->SetFloat("float" + std::to_string(i), floatCases[i]);
    for (size_t i = 0; i < std::size(stringCases); ++i)
        store->SetString("string" + std::to_string(i), stringCases[i]);
    check("in memory");
    Reopen();
    check("after reopen");
    EXPECT_EQ(log.ErrorText(), "");
}

// NaN is unequal to itself, so isnan takes the place of a comparison. SQLite stores a bound NaN as
// NULL, so this value could come back as the default 1 or under another type if it were treated
// like the other floats.
TEST_F(PreferenceStoreFileTest, NotANumberStaysNotANumber) {
    store->SetFloat("Sound", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store->GetFloat("Sound", 1.f)));
    Reopen();
    EXPECT_TRUE(std::isnan(store->GetFloat("Sound", 1.f)));
    EXPECT_EQ(store->Entries().at(0).Type(), ValueType::Float);
}

// A value read under a type other than the one it was written with gives the reader's default.
struct MismatchCase {
    ValueType written;
    ValueType read;
};

class PreferenceStoreMismatchTest : public PreferenceStoreFileTest,
                                    public ::testing::WithParamInterface<MismatchCase> {};

// The three writes carry the same number, as 42, 42.f and "42", so a store that converted between
// types would return it instead of the default.
TEST_P(PreferenceStoreMismatchTest, ReadsTheDefault) {
    const MismatchCase& c = GetParam();
    switch (c.written) {
    case ValueType::Int:
        store->SetInt("Key", 42);
        break;
    case ValueType::Float:
        store->SetFloat("Key", 42.f);
        break;
    case ValueType::String:
        store->SetString("Key", "42");
        break;
    }
    // The Reopen at the end of the first pass makes the second one read from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        EXPECT_TRUE(store->HasKey("Key"));
        switch (c.read) {
        case ValueType::Int:
            // -7 is neither the stored 42 nor the built-in default 0, so it can only come from the
            // argument; the next read checks the built-in default.
            EXPECT_EQ(store->GetInt("Key", -7), -7);
            EXPECT_EQ(store->GetInt("Key"), 0);
            break;
        case ValueType::Float:
            EXPECT_EQ(store->GetFloat("Key", -7.5f), -7.5f);
            EXPECT_EQ(store->GetFloat("Key"), 0.f);
            break;
        case ValueType::String:
            EXPECT_EQ(store->GetString("Key", "fallback"), "fallback");
            EXPECT_EQ(store->GetString("Key"), "");
            break;
        }
        Reopen();
    }
}

// Three types give six ordered pairs of unlike types. Reading back under the same type is covered
// by the tests above.
INSTANTIATE_TEST_SUITE_P(AllPairs, PreferenceStoreMismatchTest,
                         ::testing::Values(MismatchCase{ValueType::Int, ValueType::Float},
                                           MismatchCase{ValueType::Int, ValueType::String},
                                           MismatchCase{ValueType::Float, ValueType::Int},
                                           MismatchCase{ValueType::Float, ValueType::String},
                                           MismatchCase{ValueType::String, ValueType::Int},
                                           MismatchCase{ValueType::String, ValueType::Float}),
                         [](const auto& info) {
                             return std::string(PreferenceStore::TypeName(info.param.written)) + "ReadAs" +
                                    PreferenceStore::TypeName(info.param.read);
                         });

TEST_F(PreferenceStoreFileTest, WritingUnderANewTypeReplacesTheOldValue) {
    store->SetInt("BodyColor", 3);
    store->SetString("BodyColor", "Blue");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(store->GetInt("BodyColor", -1), -1);
        EXPECT_EQ(store->GetString("BodyColor"), "Blue");
        // A single entry shows that the string replaced the int rather than standing beside it
        // under the same key.
        ASSERT_EQ(store->Entries().size(), 1u);
        EXPECT_EQ(store->Entries()[0].Type(), ValueType::String);
        Reopen();
    }
}

TEST_F(PreferenceStoreFileTest, AbsentKeysReadTheDefault) {
    EXPECT_FALSE(store->HasKey("Currency"));
    EXPECT_EQ(store->GetInt("Currency"), 0);
    EXPECT_EQ(store->GetInt("QualityLevel", 1), 1);
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.f);
    EXPECT_EQ(store->GetString("Bike0BodyColor", "template colour"), "template colour");
    // The reads above must not have created entries for the keys they asked for.
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(PreferenceStoreFileTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
    store->SetInt("Currency", 500);
    store->SetFloat("FXVolume", 0.7f);
    store->SetString("Bike0BodyColor", "Red");
    store->DeleteKey("FXVolume");
    // Deleting a key that has no entry must leave the others alone, as the HasKey checks after the
    // reopen show.
    store->DeleteKey("NeverWritten");
    EXPECT_FALSE(store->HasKey("FXVolume"));
    EXPECT_EQ(store->GetFloat("FXVolume", 0.25f), 0.25f);
    Reopen();
    EXPECT_TRUE(store->HasKey("Currency"));
    EXPECT_TRUE(store->HasKey("Bike0BodyColor"));
    EXPECT_FALSE(store->HasKey("FXVolume"));

    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    Reopen();
    EXPECT_TRUE(store->Entries().empty());
    // Clearing must not leave the store unusable: a write after DeleteAll still has to reach the
    // file.
    store->SetInt("Currency", 1);
    Reopen();
    EXPECT_EQ(store->GetInt("Currency"), 1);
    EXPECT_EQ(log.ErrorText(), "");
}

// Written in the order b, c, a and expected as a, b, c, so the order comes from the keys and not
// from the writes. std::get throws when an entry holds another type than the one asked for.
TEST_F(PreferenceStoreFileTest, EntriesListEveryKeySortedWithItsType) {
    store->SetString("b", "text");
    store->SetInt("c", 3);
    store->SetFloat("a", 1.5f);
    Reopen();
    std::vector<PreferenceStore::Entry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].Type(), ValueType::Float);
    EXPECT_EQ(std::get<float>(entries[0].value), 1.5f);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(std::get<std::string>(entries[1].value), "text");
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(std::get<int32_t>(entries[2].value), 3);
}

TEST_F(PreferenceStoreFileTest, KeysAreStoredLiterallyWhateverTheyContain) {
    // Keys that could change a statement pasted together as text, act as LIKE patterns, or merge
    // with a neighbour if spaces, case or an embedded nul were ignored. The length 15 covers
    // "Currency", the nul and "hidden" (8 + 1 + 6).
    const std::string keys[] = {"'",
                                "\"",
                                "it's",
                                "\"quoted\"",
                                "'; DROP TABLE prefs; --",
                                "Robert'); DELETE FROM prefs; --",
                                "' OR '1'='1",
                                "%",
                                "_",
                                "?1",
                                "",
                                " Currency",
                                "Currency",
                                "currency",
                                std::string("Currency\0hidden", 15),
                                "自転車Owned"};
    // The value contains its key, so two keys that got mixed up would show as a wrong value.
    for (const std::string& key : keys)
        store->SetString(key, "value of " + key);
    Reopen();
    ASSERT_EQ(store->Entries().size(), std::size(keys));
    for (const std::string& key : keys)
        EXPECT_EQ(store->GetString(key), "value of " + key) << key;

    // Taken as SQL text or as a pattern, these two could remove far more than themselves. Exactly
    // two of the 16 entries may go, and "'" and "_" must still be there.
    store->DeleteKey("' OR '1'='1");
    store->DeleteKey("%");
    Reopen();
    EXPECT_EQ(store->Entries().size(), std::size(keys) - 2);
    EXPECT_FALSE(store->HasKey("' OR '1'='1"));
    EXPECT_TRUE(store->HasKey("'"));
    EXPECT_TRUE(store->HasKey("_"));
    EXPECT_EQ(log.ErrorText(), "");
}

TEST(PreferenceStoreInMemory, KeepsValuesWithoutAFile) {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    EXPECT_TRUE(store->FilePath().empty());
    store->SetInt("Currency", 5);
    store->SetFloat("Sound", 0.5f);
    store->SetString("Currency", "now text");
    EXPECT_EQ(store->GetInt("Currency"), 0);
    EXPECT_EQ(store->GetString("Currency"), "now text");
    EXPECT_EQ(store->GetFloat("Sound"), 0.5f);
    store->DeleteKey("Sound");
    EXPECT_FALSE(store->HasKey("Sound"));
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
}

TEST(PreferenceStoreCurrent, FallsBackToMemoryOnceAndNeverDangles) {
    Log::Capture log;
    // With no current store, the next Current() has to supply a fallback, which logs one error.
    // The second call finds the 3, so it gets the same fallback, and the count of error lines
    // stays at one.
    PreferenceStore::SetCurrent(nullptr);
    PreferenceStore::Current().SetInt("Currency", 3);
    EXPECT_EQ(PreferenceStore::Current().GetInt("Currency"), 3);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << log.ErrorText();

    {
        std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
        // SetCurrent gets a plain pointer while the unique_ptr keeps ownership, so the pointer
        // would dangle after this block if the store's destruction did not clear it.
        PreferenceStore::SetCurrent(store.get());
        EXPECT_EQ(&PreferenceStore::Current(), store.get());
    }
    // The destroyed store unset itself: the fallback serves again.
    EXPECT_EQ(PreferenceStore::Current().GetInt("Currency"), 3);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << log.ErrorText();
}

// Sets or unsets an environment variable for the length of a scope, then puts back what was there.
// nullopt means unset. The environment belongs to the whole process, so other threads would see
// the change too.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        // Copied before the change, since setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Kept as a pointer and not as a copy, so the name must outlive the object; string literals
    // do.
    const char* name;
    std::optional<std::string> previous;
};

TEST(PreferenceStoreDefaultDirectory, FollowsTheXdgDataHome) {
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // An absolute XDG_DATA_HOME wins; when it is unset or relative, .local/share under HOME is
    // used. With neither variable set the result is a relative folder, resolved against the
    // working directory.
    const Case cases[] = {
        {"/data/xdg", "/home/rider", "/data/xdg/pedal-rush"},
        {std::nullopt, "/home/rider", "/home/rider/.local/share/pedal-rush"},
        {"", "/home/rider", "/home/rider/.local/share/pedal-rush"},
        {"relative/dir", "/home/rider", "/home/rider/.local/share/pedal-rush"},
        {std::nullopt, std::nullopt, "pedal-rush-data"},
    };
    for (const Case& c : cases) {
        // Both objects end with the loop pass, so the next case starts from the real environment
        // and not from this one's.
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferenceStore::DefaultDirectory().string(), c.expected);
    }
}

} // namespace
