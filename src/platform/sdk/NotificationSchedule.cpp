/*
 * Turns the waiting notifications into JSON text and back, and into tab-separated lines for a
 * listing. Format writes delivery times as milliseconds since the clock's epoch, and Parse
 * rebuilds them through Read, which judges one entry at a time so that a damaged one costs only
 * itself. Saved looks the text up in a store and hands it to Parse. The functions keep no state
 * between calls, and ordering by time is left to the caller. A member added to Format must also be
 * added to Read, or it is lost on the next load.
 */
#include "platform/sdk/NotificationSchedule.h"

#include "platform/store/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>

namespace NotificationSchedule {

namespace {

using Json = nlohmann::json;

// Drops what is finer than a millisecond, so a time read back can be slightly earlier than the one
// scheduled.
int64_t Milliseconds(NotificationTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Reads one saved entry; false when a member is missing or of the wrong type.
bool Read(const Json& entry, ScheduledNotification& out) {
    if (!entry.is_object()) return false;
    auto text = [&](const char* name, std::string& field) {
        auto it = entry.find(name);
        if (it == entry.end() || !it->is_string()) return false;
        field = it->get<std::string>();
        return true;
    };
    auto id = entry.find("id");
    auto at = entry.find("deliverAtMs");
    if (id == entry.end() || !id->is_number_integer() || at == entry.end() || !at->is_number_integer())
        return false;
    int64_t idValue = id->get<int64_t>();
    // Checked before the cast, since 2147483648 would otherwise wrap to -2147483648 and could
    // stand for another notification's id.
    if (idValue < INT32_MIN || idValue > INT32_MAX) return false;
    out.id = static_cast<int32_t>(idValue);
    out.deliveryTime = NotificationTime(std::chrono::milliseconds(at->get<int64_t>()));
    if (!text("title", out.title) || !text("body", out.body) || !text("channel", out.channel) ||
        !text("smallIcon", out.smallIcon) || !text("largeIcon", out.largeIcon))
        return false;
    // The badge and reschedule members may be absent, leaving the record's defaults, but a present
    // one of the wrong type rejects the whole entry.
    auto badge = entry.find("badge");
    if (badge != entry.end()) {
        if (!badge->is_number_integer()) return false;
        out.badgeNumber = badge->get<int64_t>();
    }
    auto reschedule = entry.find("reschedule");
    if (reschedule != entry.end()) {
        if (!reschedule->is_boolean()) return false;
        out.reschedule = reschedule->get<bool>();
    }
    return true;
}

// Works on its own copy, so the record keeps its text. Characters are replaced singly: a carriage
// return and line feed pair becomes two spaces.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

} // namespace

std::vector<ScheduledNotification> Parse(const std::string& text, std::string& problem) {
    std::vector<ScheduledNotification> out;
    // The false turns exceptions off: malformed text gives a discarded value, tested below,
    // instead of a throw.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_array()) {
        problem = "the saved notifications are not a list of notifications; none of them is read";
        return out;
    }
    size_t skipped = 0;
    for (const Json& entry : document) {
        ScheduledNotification n;
        if (Read(entry, n))
            out.push_back(std::move(n));
        else
            ++skipped;
    }
    if (skipped > 0)
        problem = std::to_string(skipped) + " saved notification(s) could not be read and are left out";
    return out;
}

std::string Format(const std::vector<ScheduledNotification>& scheduled) {
    Json document = Json::array();
    for (const ScheduledNotification& n : scheduled) {
        Json entry = {{"id", n.id},
                      {"deliverAtMs", Milliseconds(n.deliveryTime)},
                      {"title", n.title},
                      {"body", n.body},
                      {"channel", n.channel},
                      {"smallIcon", n.smallIcon},
                      {"largeIcon", n.largeIcon},
                      {"reschedule", n.reschedule}};
        if (n.badgeNumber) entry["badge"] = *n.badgeNumber;
        document.push_back(std::move(entry));
    }
    // Invalid UTF-8 in a text is replaced rather than thrown over.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<ScheduledNotification> Saved(const PreferenceStore& store, std::string& problem) {
    if (!store.HasKey(Key)) return {};
    return Parse(store.GetString(Key), problem);
}

std::string UtcText(NotificationTime time) {
    std::time_t seconds = NotificationClock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills the local struct, not a shared one, and fails when the year does not fit.
    if (!gmtime_r(&seconds, &utc)) return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string Line(const ScheduledNotification& n) {
    return std::to_string(n.id) + "\t" + UtcText(n.deliveryTime) + "\t" + OneLine(n.channel) + "\t" +
           OneLine(n.title) + "\t" + OneLine(n.body);
}

} // namespace NotificationSchedule
