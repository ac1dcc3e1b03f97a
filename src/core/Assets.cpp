// Instance lookups of the two read-only assets.
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "platform/engine/Resources.h"
#include "platform/log/Log.h"

namespace {
template <typename T> T& InstanceOf(std::shared_ptr<T>& slot, const char* path, const char* what) {
    if (!slot) slot = Resources::Load<T>(path);
    if (!slot) {
        Log::Error(what, ": no asset at '", path, "'; using built-in defaults");
        slot = std::make_shared<T>();
    }
    return *slot;
}
std::shared_ptr<TemplateSettings> settingsSlot;
std::shared_ptr<VehicleCatalogue> catalogueSlot;
} // namespace

TemplateSettings& TemplateSettings::Instance() { return InstanceOf(settingsSlot, ResourcePath, "TemplateSettings"); }
void TemplateSettings::SetInstance(std::shared_ptr<TemplateSettings> s) { settingsSlot = std::move(s); }

VehicleCatalogue& VehicleCatalogue::Instance() { return InstanceOf(catalogueSlot, ResourcePath, "VehicleCatalogue"); }
void VehicleCatalogue::SetInstance(std::shared_ptr<VehicleCatalogue> c) { catalogueSlot = std::move(c); }
