#pragma once
// The endless highway: a fixed pool of road pieces laid end to end along +z. Built once from
// the scene's road piece templates (all templates in order, `roadAmountInPool` times over), it
// moves every piece that the reference (the camera) has left two piece lengths behind its start
// to the front, one pool length ahead. Pieces are only moved, never made or removed, so
// whatever sits on them (pickups, scenery) comes round again.

#include "platform/engine/Engine.h"

#include <vector>

// One road piece template of the scene.
struct RoadObjects {
    Ref<GameObject> roadObject;
};

class Road_Poling : public Component {
    PR_COMPONENT(Road_Poling, Component)
public:
    Ref<GameObject> reference; // whose z decides recycling; the main camera when created
    bool animateNow = true;
    int roadAmountInPool = 8;
    std::vector<float> roadLength; // per template, same index as Objects
    bool automaticRoadLength = true;
    float manualRoadLength = 60;
    int Layer = 0; // layer mask: child renderers on exactly this layer count in a measurement
    std::vector<RoadObjects> Objects;
    std::vector<Ref<GameObject>> roads; // the pool, in laying order
    float roadWidth = 15.5f;
    int index = 0; // template cursor: piece number mod template count during a pass

    // The length along z of template `roadIndex`, measured from a temporary copy's renderers:
    // the first renderer found, and every child renderer on the `Layer` layer.
    virtual float GetRoadLength(int roadIndex);
    void CreateRoads();
    void AnimateRoads();

    void Awake() override;
    void Update() override;
};
