// Instance lookups of the read-only assets. Each engine keeps its own slot of each.
#include "core/ContentSettings.h"
#include "core/LinkSettings.h"
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "platform/engine/Resources.h"
#include "platform/engine/RunContext.h"
#include "platform/log/Log.h"

namespace {
template <typename T> struct AssetSlot { std::shared_ptr<T> asset; };

// Finds the running engine's copy of one asset for the Instance methods below. The first lookup
// loads it from path and later ones return the same object, so a change made through the returned
// reference is seen by every later caller on that engine.
template <typename T> T& InstanceOf(const char* path, const char* what) {
    AssetSlot<T>* slot = RunState<AssetSlot<T>>();
    if (!slot) {
        // Nothing to keep it in: the defaults, in a copy that forgets any change.
        Log::Error(what, ": no engine is running; using built-in defaults");
        // A reference must outlive this call, hence the static; one per thread keeps threads from
        // sharing it. The reset on the next line also wipes what an earlier caller on this thread
        // still refers to.
        static thread_local T detached;
        detached = T{};
        return detached;
    }
    if (!slot->asset) slot->asset = Resources::Load<T>(path);
    if (!slot->asset) {
        Log::Error(what, ": no asset at '", path, "'; using built-in defaults");
        // The defaults go into the slot, so the failed load is neither repeated nor logged again
        // on the next lookup.
        slot->asset = std::make_shared<T>();
    }
    return *slot->asset;
}

// Setting null empties the slot, and the next lookup loads from the path again. References taken
// from Instance earlier dangle once the old asset's last owner lets go.
template <typename T> void SetInstanceOf(std::shared_ptr<T> asset, const char* change) {
    if (AssetSlot<T>* slot = RunStateToChange<AssetSlot<T>>(change)) slot->asset = std::move(asset);
}
} // namespace

TemplateSettings& TemplateSettings::Instance() {
    return InstanceOf<TemplateSettings>(ResourcePath, "TemplateSettings");
}
void TemplateSettings::SetInstance(std::shared_ptr<TemplateSettings> s) {
    SetInstanceOf(std::move(s), "TemplateSettings::SetInstance");
}

VehicleCatalogue& VehicleCatalogue::Instance() {
    return InstanceOf<VehicleCatalogue>(ResourcePath, "VehicleCatalogue");
}
void VehicleCatalogue::SetInstance(std::shared_ptr<VehicleCatalogue> c) {
    SetInstanceOf(std::move(c), "VehicleCatalogue::SetInstance");
}

LinkSettings& LinkSettings::Instance() {
    return InstanceOf<LinkSettings>(ResourcePath, "LinkSettings");
}
void LinkSettings::SetInstance(std::shared_ptr<LinkSettings> l) {
    SetInstanceOf(std::move(l), "LinkSettings::SetInstance");
}

ContentSettings& ContentSettings::Instance() {
    return InstanceOf<ContentSettings>(ResourcePath, "ContentSettings");
}
void ContentSettings::SetInstance(std::shared_ptr<ContentSettings> s) {
    SetInstanceOf(std::move(s), "ContentSettings::SetInstance");
}
