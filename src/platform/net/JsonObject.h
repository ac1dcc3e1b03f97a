#pragma once
// One JSON object of a document being read by JsonReader: fills a record's fields by member
// name. A member that is missing leaves its field as it is; a member of another type than
// the field fails the whole document (the first such member is named in the failure), and
// every read after a failure does nothing. Member names match exactly, case included.
//
//     void ReadEntry(JsonObject& o, AdsToShowFlagStruct& e) {
//         o.Read("BundleId", e.BundleId);
//         o.Read("ShowAdsFlag", e.ShowAdsFlag);
//     }
//     void ReadList(JsonObject& o, AdsToShowFlagStructList& l) { o.ReadArray("AdIds", l.AdIds, ReadEntry); }

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class JsonObject {
public:
    void Read(std::string_view name, std::string& out);
    void Read(std::string_view name, bool& out);
    void Read(std::string_view name, int32_t& out); // a whole number that fits
    void Read(std::string_view name, float& out);   // any number a float holds
    void Read(std::string_view name, double& out);  // a finite number (1e400 is not)
    void Read(std::string_view name, std::vector<std::string>& out);

    // A member holding an object, read into `out` by `read(JsonObject&, T&)`.
    template <typename T, typename F> void ReadObject(std::string_view name, T& out, F read) {
        Nested(name, [&](JsonObject& o) { read(o, out); });
    }
    // A member holding an array of objects: each is read by `read(JsonObject&, T&)` into a
    // fresh T, and the whole list replaces `out`.
    template <typename T, typename F> void ReadArray(std::string_view name, std::vector<T>& out, F read) {
        std::vector<T> items;
        bool present = EachElement(name, [&](JsonObject& o) {
            T item{};
            read(o, item);
            items.push_back(std::move(item));
        });
        if (present && !Failed()) out = std::move(items);
    }

    bool Has(std::string_view name) const;
    bool Failed() const { return !failure->empty(); }

private:
    friend class JsonReader;
    JsonObject(const void* node, std::string path, std::string* failure);

    const void* Find(std::string_view name) const;
    void Refuse(std::string_view name, const void* value, const char* wanted);
    std::string PathOf(std::string_view name) const;
    void Nested(std::string_view name, const std::function<void(JsonObject&)>& read);
    bool EachElement(std::string_view name, const std::function<void(JsonObject&)>& read);

    const void* node;     // the nlohmann::json object, kept out of this header
    std::string path;     // where the object sits in the document, for the failure text
    std::string* failure; // the document's first failure; empty while all is well
};
