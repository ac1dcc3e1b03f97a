#pragma once
// The records the mediation SDK stand-in hands to its event listeners, shaped like the real
// mediation SDK's: ad info, errors with codes, rewards and the configuration reported when
// initialisation completes.

#include <cstdint>
#include <string>

enum class AdKind { Interstitial, Rewarded };

// Error codes, as the real mediation SDK numbers them.
namespace MediationError {
constexpr int Unspecified = -1;
constexpr int NoFill = 204;
constexpr int NoNetwork = -1009;
constexpr int NotInitialized = -5601;
constexpr int FullscreenAdAlreadyShowing = -23;
constexpr int FullscreenAdNotReady = -24;
} // namespace MediationError

struct MediationAdError {
    int code = MediationError::Unspecified;
    std::string message;
};

struct MediationAdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string creativeId;
    double revenue = 0; // in dollars, for the revenue-paid event
    bool personalized = false;
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

struct MediationSdkConfiguration {
    bool consentGiven = false;
    std::string countryCode = "XX";
};

// What one ad request carried, kept so that tests can see what consent did to it.
struct MediationAdRequest {
    std::string adUnitId;
    AdKind kind = AdKind::Interstitial;
    bool personalized = false; // consent given, not "do not sell", not age-restricted
    std::string advertisingId; // the tracking identifier; empty when not personalised
    bool ageRestricted = false;
    bool doNotSell = false;
};
