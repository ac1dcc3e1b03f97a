#pragma once
// Named operations of a component run after a delay of scaled game time, once or repeating.
//
// A call fires in the delayed-call pass of the first frame after the one it was asked for whose
// game time has reached it; a repeating one then moves on by its rate and fires at most once per
// pass. The operation is looked up by name once, when the call is asked for; an unknown name is
// logged and nothing is scheduled. Calls of a destroyed owner are dropped. Cancelled calls keep
// their slot until Compact, at the end of the frame.

#include <memory>
#include <string>
#include <vector>

class Component;
struct TimeState;

class DelayedCallScheduler {
public:
    explicit DelayedCallScheduler(const TimeState& time);
    ~DelayedCallScheduler();
    DelayedCallScheduler(const DelayedCallScheduler&) = delete;
    DelayedCallScheduler& operator=(const DelayedCallScheduler&) = delete;

    // A rate above 0 repeats.
    void Schedule(Component* owner, const std::string& operation, float delay, float rate);
    // Cancels the owner's calls of this operation, or all of them without one.
    void Cancel(const Component* owner, const std::string* operation);
    bool IsScheduled(const Component* owner, const std::string& operation) const;

    // The quick checks stay inline: most frames have no delayed call.
    void Fire() {
        if (!records.empty()) FireDue();
    }
    void Compact() {
        if (!records.empty()) RemoveCancelled();
    }
    void Clear();

private:
    struct Record;
    void FireDue();
    void RemoveCancelled();

    const TimeState& time;
    std::vector<std::unique_ptr<Record>> records;
};
