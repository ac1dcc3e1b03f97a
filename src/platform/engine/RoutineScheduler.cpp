/*
 * Runs each started routine as a stack of coroutine frames, the innermost on top. Step resumes the
 * top until it waits, then moves that wait into the record, where ResumeAll tests it on later
 * passes. The waiting counts must match the records at rest: Step adds one when a routine waits,
 * and ResumeAll or Cancel takes it off again. Ended records stay in the list, counted by ended, so
 * that nothing is erased while a pass walks it.
 */
#include "platform/engine/RoutineScheduler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/GuardCallback.h"
#include "platform/engine/RoutineStack.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <string>

struct RoutineScheduler::Record {
    uint64_t id = 0;
    Ref<Component> owner;
    RoutineStack stack;
    WaitCondition wait;
    // The frame in which the current wait began.
    long setFrame = 0;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

RoutineScheduler::RoutineScheduler(const TimeState& time) : time(time) {}

// Defined here because destroying the records needs the complete Record type.
RoutineScheduler::~RoutineScheduler() = default;

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || owner->IsDestroyPending() || !owner->gameObject->ActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '",
                   owner ? owner->gameObject->GetName() : std::string("?"), "' is inactive!");
        return {};
    }
    auto record = std::make_unique<Record>();
    record->id = nextId++;
    record->owner = owner;
    record->stack.frames.push_back(routine.Release());
    // The record is on the heap, so this pointer holds even if the routine starts others and the
    // list reallocates.
    Record* raw = record.get();
    records.push_back(std::move(record));
    Step(*raw);
    return RoutineId{raw->id};
}

// Runs the innermost routine of the chain until it waits; false when the chain has ended.
bool RoutineScheduler::Step(Record& r) {
    r.running = true;
    while (!r.stack.frames.empty() && !r.cancelled) {
        Routine::Handle h = r.stack.frames.back();
        // Saved because a resumed routine may start another, which enters Step again; the outer
        // stack must be current once more afterwards.
        RoutineStack* outer = RoutineStack::Running();
        RoutineStack::Running() = &r.stack;
        h.resume();
        RoutineStack::Running() = outer;
        if (r.cancelled) break;
        if (h.done()) {
            h.destroy();
            r.stack.frames.pop_back();
            continue; // the parent goes on from its co_await
        }
        if (r.stack.frames.back() != h) continue; // a nested routine was pushed: run it now
        r.wait = std::move(h.promise().wait);
        h.promise().wait = WaitCondition{};
        r.setFrame = time.frameCount;
        r.running = false;
        // A suspension that recorded no wait still needs a pass to wake it, so it becomes a
        // next-frame wait before it is counted.
        if (r.wait.kind == WaitKind::None) r.wait.kind = WaitKind::NextFrame;
        ++waiting[PassOf(r.wait.kind)];
        return true;
    }
    r.running = false;
    r.stack.Clear();
    if (!r.cancelled) ++ended; // a stop while it ran was counted then
    r.finished = true;
    return false;
}

void RoutineScheduler::ResumeAll(WaitKind pass) {
    // Fixed before the loop, so routines started during the pass, which land at the end, are left
    // out.
    size_t n = records.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = *records[i];
        if (r.finished || r.cancelled || r.running) continue;
        if (!r.owner) {
            Cancel(r);
            continue;
        }
        // A wait begun in frame 7 wakes in frame 8 at the earliest, even WaitForSeconds(0). The
        // end-of-frame and fixed-step waits skip this test and can be answered in the same frame.
        bool later = time.frameCount > r.setFrame;
        bool wake = false;
        switch (r.wait.kind) {
        case WaitKind::NextFrame:
            wake = pass == WaitKind::NextFrame && later;
            break;
        case WaitKind::ScaledSeconds:
            wake = pass == WaitKind::NextFrame && later && time.time >= r.wait.until;
            break;
        case WaitKind::RealSeconds:
            wake = pass == WaitKind::NextFrame && later && time.realtimeSinceStartup >= r.wait.until;
            break;
        case WaitKind::Until:
            if (pass == WaitKind::NextFrame && later) {
                bool ok = false;
                // A missing predicate counts as true; one that does not complete leaves ok false
                // and the routine waiting.
                GuardCallback(r.owner.Get(), "WaitUntil",
                              [&] { ok = !r.wait.predicate || r.wait.predicate(); });
                wake = ok;
            }
            break;
        case WaitKind::EndOfFrame:
            wake = pass == WaitKind::EndOfFrame;
            break;
        case WaitKind::FixedStep:
            wake = pass == WaitKind::FixedStep;
            break;
        default:
            break;
        }
        if (wake) {
            // Must come before Step, which overwrites the wait and counts the new one.
            --waiting[PassOf(r.wait.kind)];
            Step(r);
        }
    }
}

// A routine that stops itself finishes the step it is in; its chain ends when it next waits.
void RoutineScheduler::Cancel(Record& r) {
    if (r.cancelled || r.finished) return;
    // A routine at rest can be freed now. A running one has a frame executing, which must not be
    // destroyed, so Step clears the stack once control returns to it.
    if (!r.running) {
        --waiting[PassOf(r.wait.kind)];
        r.stack.Clear();
    }
    r.cancelled = true;
    ++ended;
}

void RoutineScheduler::Stop(Component* owner, RoutineId id) {
    // Both id and owner must match, so a component cannot stop another's routine. The empty id 0
    // matches nothing, as ids start at 1.
    for (auto& r : records)
        if (r->id == id.value && r->owner.Get() == owner) Cancel(*r);
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& r : records)
        if (!r->finished && !r->cancelled && r->owner.Get() == owner) Cancel(*r);
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (auto& r : records)
        if (!r->finished && !r->cancelled) ++n;
    return n;
}

void RoutineScheduler::RemoveEnded() {
    std::erase_if(records, [](const std::unique_ptr<Record>& r) { return r->finished || r->cancelled; });
    ended = 0;
}

void RoutineScheduler::Clear() {
    // Each record's stack destroys its frames without going through Cancel, so the counts are
    // reset by hand. The next id is kept, so an old id cannot match a new routine.
    records.clear();
    std::fill(std::begin(waiting), std::end(waiting), 0);
    ended = 0;
}
