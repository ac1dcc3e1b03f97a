#pragma once
// The records of the banner SDK stand-in, shaped like the real banner SDK's: banner sizes and
// screen positions, adapter states, the request configuration, ad requests and load errors.

#include <map>
#include <string>
#include <utility>
#include <vector>

// A banner's size in density-independent pixels (canvas units here). The smart banner spans
// the screen's width, with a height picked from the screen's height.
struct AdSize {
    int width = 320;
    int height = 50;
    bool smart = false;

    static AdSize Banner() { return {320, 50, false}; }
    static AdSize SmartBanner() { return {0, 0, true}; }
    static AdSize MediumRectangle() { return {300, 250, false}; }
    static AdSize IABBanner() { return {468, 60, false}; }
    static AdSize Leaderboard() { return {728, 90, false}; }
    bool operator==(const AdSize&) const = default;
};

// The screen positions, in the SDK's order.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState state = AdapterState::NotReady;
    std::string description;
    int latencyMillis = 0;
};

// What initialisation reports: each mediation adapter's state, in the order the SDK lists them.
struct InitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapters;
};

enum class ChildDirectedTreatment { Unspecified, True, False };

struct RequestConfiguration {
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

struct AdRequest {
    std::map<std::string, std::string> extras; // "npa" = "1" asks for non-personalised ads
};

// Error codes, as the real banner SDK numbers them.
namespace BannerError {
constexpr int InternalError = 0;
constexpr int InvalidRequest = 1;
constexpr int NetworkError = 2;
constexpr int NoFill = 3;
} // namespace BannerError

struct LoadAdError {
    int code = BannerError::InternalError;
    std::string message;
};

// What one banner request carried, kept so that tests can see what consent did to it.
struct BannerAdRequestRecord {
    std::string adUnitId;
    bool personalized = false; // consent given and the request did not ask for "npa"
    std::string advertisingId; // the tracking identifier; empty when not personalised
    ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
    bool testDevice = false; // the configuration named a test device
};
