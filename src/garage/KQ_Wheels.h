#pragma once
// The read-only catalogue of wheel models the customisation panel offers, by position: each
// model, whether it is free from the start, and its price. The position is what a vehicle's
// "<name>SelectedWheel" and "<name>OwnedWheel<position>" keys hold.

#include "platform/engine/Prefab.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Wheels {
    Prefab wheel;
    bool unlocked = false; // free from the start
    int32_t price = 0;     // coins
};

class KQ_Wheels {
public:
    static constexpr const char* ResourcePath = "KQ_Assets/KQ_Wheels";

    // Kept by the running engine, like TemplateSettings::Instance: the registered catalogue,
    // else the one loaded from ResourcePath on first use, else an empty one (logged once).
    static KQ_Wheels& Instance();
    static void SetInstance(std::shared_ptr<KQ_Wheels> catalogue);

    std::vector<Wheels> wheels;

    int32_t Count() const { return static_cast<int32_t>(wheels.size()); }
    // The entry at `index`, or none when the catalogue has no such position.
    const Wheels* Entry(int32_t index) const;
};
