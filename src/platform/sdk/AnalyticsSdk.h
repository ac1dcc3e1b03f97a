#pragma once
// Stands in for the analytics SDK (GameAnalytics). Progression and design events are kept as
// one JSON line each in a local file (the saved data's folder), which never grows past its
// byte limit: the oldest events make room for new ones. When a collector address is configured,
// the events waiting in the file are posted to it in the background (one request at a time,
// the file's lines as the body); what the collector took leaves the file, and what it did not
// stays for the next try. Without a collector, or offline, the events simply stay.
//
// Main thread only.

#include "platform/engine/SystemRegistry.h"
#include "platform/net/WebRequest.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

struct AnalyticsSdkSettings {
    std::filesystem::path eventFile; // empty: events are counted but not kept
    size_t maxFileBytes = 256 * 1024;
    std::string collector;        // http(s) address to post to; empty: none
    float retrySeconds = 30.f;    // real time between posts that failed
    bool asksForTracking = false; // the tracking-permission question exists (iOS only)
    TrackingAuthorization trackingAnswer = TrackingAuthorization::Authorized; // what the player answers
};

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class AnalyticsSdk : public EngineSystem {
public:
    static constexpr const char* FileName = "analytics-events.jsonl";

    // The stand-in of the running engine, created on first use.
    static AnalyticsSdk& Get();

    void Configure(const AnalyticsSdkSettings& settings);
    const AnalyticsSdkSettings& Settings() const { return settings; }

    void Initialize();
    bool IsInitialized() const { return initializations > 0; }
    int Initializations() const { return initializations; }

    bool AsksForTracking() const { return settings.asksForTracking; }
    // The answer (the settings' one) arrives at the start of the next frame.
    void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> listener);

    void NewProgressionEvent(ProgressionStatus status, const std::string& progression01);
    void NewDesignEvent(const std::string& eventId, float value);

    // The events waiting in the file, oldest first (each one JSON line).
    std::vector<std::string> PendingEvents() const;
    int EventsSent() const { return sent; }
    bool Posting() const { return posting; }

    void BeginFrame() override;

private:
    void Append(const std::string& line);
    void StartPost();
    void FinishPost();

    AnalyticsSdkSettings settings;
    int initializations = 0;
    int sent = 0;
    std::function<void(TrackingAuthorization)> trackingListener;
    WebRequest request;
    bool posting = false;
    size_t postedBytes = 0;  // the file's first bytes that the request in flight carries
    double nextPostAt = 0.0; // real time
    bool postFailureLogged = false;
    bool fileFailureLogged = false;
    bool trimLogged = false;
};
