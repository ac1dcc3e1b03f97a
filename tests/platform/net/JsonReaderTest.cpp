/*
 * Feeds JSON texts to JsonReader and checks either the filled records or the logged refusal. Read
 * passes ReadDocument to the reader, which runs it on the top object; ReadDocument passes
 * ReadEntry on for the array's elements and for the single object. The outcome is all or nothing:
 * a wrong type, bad JSON or a broken limit gives an empty optional and an error naming the cause,
 * while missing and unknown members are accepted.
 */
#include "platform/net/JsonReader.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

// Shaped like the ad-flag document: a list of entries, each with flags and texts.
struct Entry {
    // The initial values are part of the tests: a member the document leaves out must still hold
    // them after reading.
    std::string BundleId;
    bool ShowAdsFlag = false;
    // Starts as true, so a false read from the document can be told from a member that was absent.
    bool ShowBannerAdsFlag = true;
    std::string InterstitialAdDelayTime = "10";
    int32_t count = -1;
    float ratio = 0.5f;
    double exact = 0;
    std::vector<std::string> names;
};
struct Document {
    std::vector<Entry> AdIds;
    Entry single;
};

// Names each member with the field that receives it; the field's type decides which JSON type is
// accepted. The results of the calls are not looked at, because a wrong type makes the whole Read
// come back empty. Order does not matter, as members are looked up by name.
void ReadEntry(JsonObject& o, Entry& e) {
    o.Read("BundleId", e.BundleId);
    o.Read("ShowAdsFlag", e.ShowAdsFlag);
    o.Read("ShowBannerAdsFlag", e.ShowBannerAdsFlag);
    o.Read("InterstitialAdDelayTime", e.InterstitialAdDelayTime);
    o.Read("count", e.count);
    o.Read("ratio", e.ratio);
    o.Read("exact", e.exact);
    o.Read("names", e.names);
}
// Serves as the top-level callback. ReadArray runs ReadEntry once per element, ReadObject once on
// the nested object, and the path in an error is built from these names, as in
// 'AdIds[1].ShowAdsFlag'.
void ReadDocument(JsonObject& o, Document& d) {
    o.ReadArray("AdIds", d.AdIds, ReadEntry);
    o.ReadObject("single", d.single, ReadEntry);
}

// The text \"test document\" is the name that error lines begin with. Without limits given, the
// reader's defaults apply.
std::optional<Document> Read(const std::string& text, JsonLimits limits = {}) {
    return JsonReader::Read<Document>(text, "test document", ReadDocument, limits);
}

TEST(JsonReader, FillsRecordsByMemberNameInAnyOrder) {
    // The unknown member comes first and holds a nested null, so it has to be skipped whole. The
    // two counts are the smallest and largest values an int32_t holds.
    auto d = Read(R"({"unknown": [1, {"x": null}],
                      "single": {"count": -2147483648, "ShowAdsFlag": true, "names": ["a", "b"], "ratio": 2, "exact": 0.1},
                      "AdIds": [{"InterstitialAdDelayTime": "45", "BundleId": "com.pedalrush.game",
                                 "ShowBannerAdsFlag": false, "count": 2147483647},
                                {}]})");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->AdIds.size(), 2u);
    const Entry& first = d->AdIds[0];
    EXPECT_EQ(first.BundleId, "com.pedalrush.game");
    EXPECT_FALSE(first.ShowBannerAdsFlag);
    EXPECT_EQ(first.InterstitialAdDelayTime, "45");
    EXPECT_EQ(first.count, 2147483647);
    // What a document leaves out keeps the value a fresh record holds.
    EXPECT_FALSE(first.ShowAdsFlag);
    EXPECT_FLOAT_EQ(first.ratio, 0.5f);
    const Entry& empty = d->AdIds[1];
    EXPECT_EQ(empty.BundleId, "");
    EXPECT_TRUE(empty.ShowBannerAdsFlag);
    EXPECT_EQ(empty.InterstitialAdDelayTime, "10");
    EXPECT_EQ(d->single.count, -2147483648);
    EXPECT_TRUE(d->single.ShowAdsFlag);
    // The document says 2, without a fraction: a whole number is accepted where a float is wanted,
    // though 2.5 is refused for a whole-number field.
    EXPECT_FLOAT_EQ(d->single.ratio, 2.f);
    EXPECT_DOUBLE_EQ(d->single.exact, 0.1);
    EXPECT_EQ(d->single.names, (std::vector<std::string>{"a", "b"}));
    // Names match exactly, case included.
    auto cased = Read(R"({"AdIds": [{"bundleid": "x", "SHOWADSFLAG": true}]})");
    ASSERT_TRUE(cased);
    EXPECT_EQ(cased->AdIds[0].BundleId, "");
    EXPECT_FALSE(cased->AdIds[0].ShowAdsFlag);
}

TEST(JsonReader, OneMemberOfTheWrongTypeRefusesTheWholeDocument) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (Case c : {
             // The first entry is fine and the second is not, yet nothing is returned; the index
             // in the path counts from 0. Further down, 2147483648 is one more than an int32_t
             // holds, and 1e300 is a valid double but beyond a float.
             Case{R"({"AdIds": [{"BundleId": "a"}, {"BundleId": "b", "ShowAdsFlag": "yes"}]})",
                  "member 'AdIds[1].ShowAdsFlag' is a string, not true or false"},
             Case{R"({"AdIds": [{"InterstitialAdDelayTime": 45}]})",
                  "'AdIds[0].InterstitialAdDelayTime' is a whole number, not a string"},
             Case{R"({"AdIds": {"BundleId": "a"}})", "'AdIds' is an object, not an array of objects"},
             Case{R"({"AdIds": [7]})", "'AdIds[0]' is a whole number, not an object"},
             Case{R"({"AdIds": [{"BundleId": null}]})", "'AdIds[0].BundleId' is a null, not a string"},
             Case{R"({"single": [1]})", "'single' is an array, not an object"},
             Case{R"({"single": {"count": 2147483648}})",
                  "'single.count' is a whole number, not a whole number from"},
             Case{R"({"single": {"count": 2.5}})", "'single.count' is a number, not a whole number"},
             Case{R"({"single": {"count": true}})", "'single.count' is a boolean"},
             Case{R"({"single": {"ratio": 1e300}})",
                  "'single.ratio' is a number, not a number a float holds"},
             Case{R"({"single": {"names": ["a", 3]}})", "'single.names[1]' is a whole number, not a string"},
             Case{R"({"single": {"names": "a"}})", "'single.names' is a string, not an array of strings"},
         }) {
        // A fresh capture per case keeps the lines of earlier cases out of the count.
        Log::Capture log;
        EXPECT_FALSE(Read(c.text)) << c.text;
        // One refusal writes one line, even though ReadEntry goes on to ask for its remaining
        // members.
        EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 1u) << c.text;
        EXPECT_TRUE(log.Contains(Log::Channel::Error, "test document refused: ")) << c.text;
        EXPECT_TRUE(log.Contains(Log::Channel::Error, c.says)) << c.text << "\n" << log.ErrorText();
    }
}

TEST(JsonReader, OnlyOneObjectWithinTheLimitsIsRead) {
    // At most 200 bytes of text and 4 levels of nesting, small enough for short cases to pass
    // them.
    JsonLimits limits{200, 4};
    struct Case {
        std::string text;
        const char* says;
    };
    for (const Case& c : {
             // In the depth case the outer object and its four arrays make 5 levels against 4. The
             // 150 open brackets stay under 200 bytes, so the depth limit answers, and it does so
             // before the missing ends are reported as bad JSON. The text with 300 letters is well
             // formed and is refused for its length.
             Case{"", "not JSON"},
             Case{"{\"AdIds\": [", "not JSON"},
             Case{"{} {}", "not JSON"},
             Case{"{\"BundleId\": \"\xC3\x28\"}", "not JSON"}, // not UTF-8
             Case{"[]", "the document is array, not an object"},
             Case{"\"text\"", "the document is string, not an object"},
             Case{"{\"a\": [[[[1]]]]}", "more than 4 deep"},
             Case{std::string(150, '['), "more than 4 deep"},
             Case{"{\"a\": \"" + std::string(300, 'x') + "\"}", "more than the 200 read"},
         }) {
        Log::Capture log;
        // Prints at most 40 characters, as some cases are hundreds of bytes long.
        EXPECT_FALSE(Read(c.text, limits)) << c.text.substr(0, 40);
        EXPECT_TRUE(log.Contains(Log::Channel::Error, c.says)) << c.text.substr(0, 40) << "\n"
                                                               << log.ErrorText();
    }
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(Read(R"({"single": {"BundleId": "[[[[[[{{{{\"]]"}})", limits));
}

} // namespace
