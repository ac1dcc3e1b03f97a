/*
 * Overlays values from a TOML text onto a settings object that already holds usable ones. ReadToml
 * parses the whole text first and then passes each key to a small reader that either stores a good
 * value or adds a line to `error`, so one bad value does not stop the others from being read.
 * Behaviour looks up the fill rate and latency of one ad unit, and ReadToml uses it too, as the
 * starting point for each listed unit.
 */
#include "platform/sdk/AdSdkSettings.h"

#include <toml++/toml.h>

#include <cmath>
#include <optional>

namespace {

// The separator goes in front of each line but the first, so the text has no trailing newline and
// stays empty when nothing was wrong.
void Append(std::string& error, const std::string& line) {
    if (!error.empty()) error += '\n';
    error += line;
}

void ReadString(const toml::table& t, const char* key, std::string& out, std::string& error) {
    const toml::node* n = t.get(key);
    // An absent key is no error: `out` keeps what it held, be it a default or the result of an
    // earlier read.
    if (!n) return;
    if (auto v = n->value<std::string>())
        out = *v;
    else
        Append(error, std::string("ads.") + key + " is not a text");
}

void ReadFraction(const toml::table& t, const std::string& where, const char* key, float& out,
                  std::string& error) {
    const toml::node* n = t.get(key);
    if (!n) return;
    // Reading as double also accepts a whole number, so both fill_rate = 1 and fill_rate = 1.0
    // work.
    auto v = n->value<double>();
    // TOML can spell nan and inf. A nan passes both comparisons, as each is false for it, so the
    // finite check is what keeps it out.
    if (!v || !std::isfinite(*v) || *v < 0 || *v > 1)
        Append(error, where + key + " must be a number from 0 to 1");
    else
        out = static_cast<float>(*v);
}

void ReadSeconds(const toml::table& t, const std::string& where, const char* key, float& out,
                 std::string& error) {
    const toml::node* n = t.get(key);
    if (!n) return;
    auto v = n->value<double>();
    // More than an hour is no latency a test or a player wants; it is taken as a mistake.
    if (!v || !std::isfinite(*v) || *v < 0 || *v > 3600)
        Append(error, where + key + " must be a number of seconds from 0 to 3600");
    else
        out = static_cast<float>(*v);
}

void ReadBehaviour(const toml::table& t, const std::string& where, AdUnitBehaviour& out, std::string& error) {
    ReadFraction(t, where, "fill_rate", out.fillRate, error);
    ReadSeconds(t, where, "latency", out.latencySeconds, error);
}

} // namespace

// The reference points into these settings, to the unit's own entry or to defaultUnit, so it must
// not be kept across a change to them.
const AdUnitBehaviour& AdSdkSettings::Behaviour(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it == units.end() ? defaultUnit : it->second;
}

// True means that the text was TOML, not that all values were good; a caller who cares about bad
// values has to look at `error` as well.
bool AdSdkSettings::ReadToml(std::string_view text, std::string& error) {
    error.clear();
    toml::table root;
    try {
        // Parsing finishes before any member is assigned, which is what leaves the settings
        // untouched on a syntax error.
        root = toml::parse(text);
    } catch (const toml::parse_error& e) {
        error = std::string("the settings are not TOML: ") + std::string(e.description());
        return false;
    }
    const toml::node* adsNode = root.get("ads");
    if (!adsNode) return true;
    const toml::table* ads = adsNode->as_table();
    if (!ads) {
        error = "ads is not a table";
        return true;
    }
    ReadString(*ads, "max_sdk_key", maxSdkKey, error);
    ReadString(*ads, "interstitial_ad_unit_id", interstitialAdUnitId, error);
    ReadString(*ads, "rewarded_ad_unit_id", rewardedAdUnitId, error);
    ReadString(*ads, "banner_app_id", bannerAppId, error);
    ReadString(*ads, "banner_id", bannerId, error);
    ReadString(*ads, "banner_id_2", bannerId2, error);
    ReadString(*ads, "reward_label", rewardLabel, error);
    // Whole numbers only: toml++ would turn a float out of range into an integer unchecked.
    if (const toml::node* n = ads->get("seed")) {
        // Read as 64 bits so that the range can be checked before narrowing: 4294967295 is
        // accepted, while 4294967296 is reported instead of wrapping to 0.
        auto v = n->is_integer() ? n->value<int64_t>() : std::nullopt;
        if (!v || *v < 0 || *v > UINT32_MAX)
            Append(error, "ads.seed must be a whole number from 0 to 4294967295");
        else
            seed = static_cast<uint32_t>(*v);
    }
    if (const toml::node* n = ads->get("reward_amount")) {
        auto v = n->is_integer() ? n->value<int64_t>() : std::nullopt;
        if (!v || *v < 0 || *v > 1000000)
            Append(error, "ads.reward_amount must be a whole number from 0 to 1000000");
        else
            rewardAmount = static_cast<int>(*v);
    }
    ReadSeconds(*ads, "ads.", "init_latency", initLatencySeconds, error);
    ReadSeconds(*ads, "ads.", "interstitial_close_delay", interstitialCloseDelaySeconds, error);
    ReadSeconds(*ads, "ads.", "rewarded_video_length", rewardedVideoSeconds, error);
    // Has to come before the units, which copy defaultUnit for whatever they do not set
    // themselves. This holds wherever the keys stand in the file.
    ReadBehaviour(*ads, "ads.", defaultUnit, error);
    if (const toml::node* n = ads->get("units")) {
        if (const toml::table* units_ = n->as_table()) {
            for (auto&& [key, value] : *units_) {
                std::string where = "ads.units." + std::string(key.str()) + ".";
                const toml::table* unit = value.as_table();
                if (!unit) {
                    Append(error, "ads.units." + std::string(key.str()) + " is not a table");
                    continue;
                }
                // Starts from the unit's present behaviour. With fill_rate = 0.2 under [ads] and a
                // new unit that sets only latency = 2, the unit gets 0.2 and 2. A unit known from
                // an earlier read keeps its earlier values for the keys left out here.
                AdUnitBehaviour b = Behaviour(std::string(key.str()));
                ReadBehaviour(*unit, where, b, error);
                // Stored even if one of its values was reported, since that value is unchanged in
                // `b` and the other may be good.
                units[std::string(key.str())] = b;
            }
        } else {
            Append(error, "ads.units is not a table");
        }
    }
    if (const toml::node* n = ads->get("adapters")) {
        // An array of tables keeps the order in which the banner SDK reports its adapters.
        const toml::array* list = n->as_array();
        std::vector<std::pair<std::string, bool>> read;
        // The list is taken whole or not at all: one faulty item drops the items read before it
        // and keeps the old adapters. An empty list is good and leaves no adapters.
        bool good = list != nullptr;
        if (list)
            for (const toml::node& item : *list) {
                const toml::table* a = item.as_table();
                auto name = a ? a->get("name") : nullptr;
                auto ready = a ? a->get("ready") : nullptr;
                if (!name || !ready || !name->value<std::string>() || !ready->value<bool>()) {
                    good = false;
                    break;
                }
                read.emplace_back(*name->value<std::string>(), *ready->value<bool>());
            }
        if (good)
            adapters = std::move(read);
        else
            Append(error, "ads.adapters must be a list of { name = \"...\", ready = true/false }");
    }
    return true;
}
