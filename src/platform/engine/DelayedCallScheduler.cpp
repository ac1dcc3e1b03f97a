/*
 * Holds delayed calls as records that are marked cancelled first and erased later. Schedule
 * resolves the operation and stores its due time, FireDue runs what is due, and RemoveCancelled
 * sweeps the marked records. Marking instead of erasing lets an operation cancel or schedule calls
 * while FireDue is still walking the list.
 */
#include "platform/engine/DelayedCallScheduler.h"

#include "platform/engine/Component.h"
#include "platform/engine/GuardCallback.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

#include <algorithm>

struct DelayedCallScheduler::Record {
    Ref<Component> owner;
    std::string operation;
    const NamedOperation* op = nullptr; // found once: a class's table never changes
    double at = 0;
    float rate = 0;
    bool repeating = false;
    bool cancelled = false;
    long setFrame = 0;
};

DelayedCallScheduler::DelayedCallScheduler(const TimeState& time) : time(time) {}

DelayedCallScheduler::~DelayedCallScheduler() = default;

void DelayedCallScheduler::Schedule(Component* owner, const std::string& operation, float delay, float rate) {
    if (!owner) return;
    const NamedOperation* op = owner->Type().Find(operation, 0);
    if (!op) {
        Log::Error("Trying to Invoke method: ", owner->Type().Name(), ".", operation, " couldn't be called.");
        return;
    }
    auto r = std::make_unique<Record>();
    r->owner = owner;
    r->operation = operation;
    r->op = op;
    // A negative delay counts as 0, which still waits for a later frame because of setFrame.
    r->at = time.time + std::max(0.f, delay);
    r->rate = rate;
    r->repeating = rate > 0;
    r->setFrame = time.frameCount;
    records.push_back(std::move(r));
}

void DelayedCallScheduler::FireDue() {
    // Calls scheduled by a call wait for the next pass.
    size_t n = records.size();
    for (size_t i = 0; i < n; ++i) {
        // This reference survives a call that schedules more: the vector may reallocate, but each
        // record stays at its own heap address.
        Record& r = *records[i];
        if (r.cancelled) continue;
        Component* c = r.owner.Get();
        if (!c || c->IsDestroyPending()) {
            r.cancelled = true;
            continue;
        }
        if (time.frameCount <= r.setFrame || time.time < r.at) continue;
        // The record is updated before the call, so a one-shot operation no longer counts as
        // scheduled while it runs and can schedule itself again. Repeats step from the due time,
        // not the current time: due at 1.0 with rate 0.5 and fired at 1.2, the next is due at 1.5.
        if (r.repeating)
            r.at += r.rate;
        else
            r.cancelled = true;
        GuardCallback(c, r.operation.c_str(), [&] { r.op->call(c, {}); });
    }
}

void DelayedCallScheduler::Cancel(const Component* owner, const std::string* operation) {
    for (auto& r : records)
        if (r->owner.Get() == owner && (!operation || r->operation == *operation)) r->cancelled = true;
}

bool DelayedCallScheduler::IsScheduled(const Component* owner, const std::string& operation) const {
    for (auto& r : records)
        if (!r->cancelled && r->owner.Get() == owner && r->operation == operation) return true;
    return false;
}

void DelayedCallScheduler::RemoveCancelled() {
    // Erasing shifts indices, so this must not run from inside FireDue's loop.
    std::erase_if(records, [](const std::unique_ptr<Record>& r) { return r->cancelled; });
}

void DelayedCallScheduler::Clear() {
    records.clear();
}
