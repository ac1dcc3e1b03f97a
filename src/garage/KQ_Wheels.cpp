/*
 * Resolves the catalogue through a slot tied to the engine run; it loads only while the slot is
 * empty, so later calls return the same object until SetInstance replaces it.
 */
#include "garage/KQ_Wheels.h"

#include "platform/engine/Resources.h"
#include "platform/engine/RunContext.h"
#include "platform/log/Log.h"

namespace {
struct WheelsSlot {
    std::shared_ptr<KQ_Wheels> asset;
};
} // namespace

KQ_Wheels& KQ_Wheels::Instance() {
    WheelsSlot* slot = RunState<WheelsSlot>();
    if (!slot) {
        Log::Error("KQ_Wheels: no engine is running; using an empty wheel catalogue");
        static thread_local KQ_Wheels detached;
        // Reset on every such call, so changes made to the fallback do not carry over to the next
        // caller.
        detached = KQ_Wheels{};
        return detached;
    }
    if (!slot->asset) slot->asset = Resources::Load<KQ_Wheels>(ResourcePath);
    if (!slot->asset) {
        Log::Error("KQ_Wheels: no asset at '", ResourcePath, "'; the garage offers no wheels");
        // Storing the empty catalogue keeps later calls from loading and logging again.
        slot->asset = std::make_shared<KQ_Wheels>();
    }
    return *slot->asset;
}

void KQ_Wheels::SetInstance(std::shared_ptr<KQ_Wheels> catalogue) {
    // A null catalogue empties the slot, so the next Instance call loads from ResourcePath again.
    if (WheelsSlot* slot = RunStateToChange<WheelsSlot>("KQ_Wheels::SetInstance"))
        slot->asset = std::move(catalogue);
}

const Wheels* KQ_Wheels::Entry(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &wheels[static_cast<size_t>(index)];
}
