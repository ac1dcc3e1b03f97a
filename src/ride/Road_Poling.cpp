/*
 * Measures the road piece templates, lays copies of them in a row and then keeps moving the pieces
 * left behind to the front. Awake must filter the templates first, then measure, then lay, because
 * roadLength and the pool order both follow the positions in Objects. Laying and recycling walk
 * the pool with the shared cursor index, which tells which template, and so which length, belongs
 * to the current piece.
 */
#include "ride/Road_Poling.h"

#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/racing/LightmapAligner.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRendererBase.h"

PR_DESCRIBE(Road_Poling) {}

void Road_Poling::Awake() {
    // The main camera replaces a reference set beforehand; without one, the earlier reference is
    // kept.
    if (Camera* main = Camera::Main()) reference = main->gameObject;
    // A template that is gone, or that cannot be copied, is left out with one line; the rest
    // still make a road.
    std::erase_if(Objects, [this](const RoadObjects& o) {
        GameObject* t = o.roadObject.Get();
        if (!t)
            Log::Error("Road_Poling on '", gameObject->GetName(), "': a road piece template is missing");
        else if (!t->SourcePrefab())
            Log::Error("Road_Poling on '", gameObject->GetName(), "': road piece '", t->GetName(),
                       "' was not built from a template and cannot be copied");
        return !t || !t->SourcePrefab();
    });
    if (Objects.empty()) {
        Log::Error("Road_Poling on '", gameObject->GetName(),
                   "' has no road piece templates: no road is laid");
        return;
    }
    // Filled only after the broken templates are erased, so that entry i is the length of
    // Objects[i].
    roadLength.clear();
    for (size_t i = 0; i < Objects.size(); ++i)
        roadLength.push_back(automaticRoadLength ? GetRoadLength(static_cast<int>(i)) : manualRoadLength);
    CreateRoads();
}

// Falls back to manualRoadLength when the template is missing, cannot be copied or has no
// renderer.
float Road_Poling::GetRoadLength(int roadIndex) {
    PR_REQUIRE_OR(roadIndex >= 0 && roadIndex < static_cast<int>(Objects.size()), return manualRoadLength,
                  "Road_Poling on '", gameObject->GetName(), "': no road piece template ", roadIndex);
    GameObject* original = Objects[static_cast<size_t>(roadIndex)].roadObject.Get();
    PR_REQUIRE_OR(original, return manualRoadLength, "Road_Poling on '", gameObject->GetName(),
                  "': road piece template ", roadIndex, " is missing");
    Engine& engine = gameObject->GetEngine();
    // The copy is measured unrotated, so the z size of its box is the length in the piece's own
    // orientation.
    GameObject* copy = engine.Instantiate(original, Vector3(0.f), Math::Identity());
    if (!copy) return manualRoadLength;
    std::vector<MeshRendererBase*> renderers = copy->GetComponentsInChildren<MeshRendererBase>();
    float length = manualRoadLength;
    if (renderers.empty()) {
        Log::Error("road piece '", original->GetName(), "' has no renderer to measure; taking it as ",
                   manualRoadLength, " long");
    } else {
        // The first renderer counts whatever its layer is; the loop can only enlarge this box.
        Bounds box = renderers.front()->GetBounds();
        for (MeshRendererBase* r : renderers) {
            int layer = r->gameObject->layer;
            // Compares the whole mask, so it must hold exactly one bit: 256 matches layer 8 alone,
            // and 0 matches none, leaving only the first renderer. The range test keeps the shift
            // within 32 bits.
            bool onLayer = layer >= 0 && layer < 32 && (1u << layer) == static_cast<unsigned>(Layer);
            if (r->gameObject != copy && onLayer) box.Encapsulate(r->GetBounds());
        }
        length = box.Size().z;
    }
    // Hidden at once, so that the measuring copy is never drawn or touched; gone at the end of
    // the frame.
    copy->SetActive(false);
    engine.Destroy(copy);
    return length;
}

void Road_Poling::CreateRoads() {
    Engine& engine = gameObject->GetEngine();
    GameObject* allRoads = GameObject::Create("All Roads");
    size_t templates = Objects.size();
    for (int n = 0; n < roadAmountInPool; ++n)
        for (const RoadObjects& o : Objects) {
            GameObject* original = o.roadObject.Get();
            if (!original) continue;
            // Our objects are all movable: there is no static batching to leave.
            GameObject* copy =
                engine.Instantiate(original, original->transform.Position(), original->transform.Rotation());
            if (!copy) continue;
            roads.push_back(copy);
            LightmapAligner::Instance().CopyLightmaps(original, copy);
            copy->transform.SetParent(&allRoads->transform);
        }
    // Without a length for every template the copies stay at their templates' positions.
    if (templates == 0 || roadLength.size() < templates) return;
    // End to end: each piece starts where the one before it ends.
    for (size_t k = 0; k < roads.size(); ++k) {
        if (k > 0) {
            // The step is the length of the previous piece, so the cursor looks one template back
            // and wraps at 0. With two templates of 60 and 80, the first three pieces start at z,
            // z + 60 and z + 140; the first keeps its template's position.
            size_t before = index == 0 ? templates - 1 : static_cast<size_t>(index) - 1;
            Transform& previous = roads[k - 1]->transform;
            Transform& piece = roads[k]->transform;
            piece.SetPosition({0, piece.Position().y, previous.Position().z + roadLength[before]});
        }
        index = (index + 1) % static_cast<int>(templates);
    }
    for (const RoadObjects& o : Objects)
        if (GameObject* original = o.roadObject.Get(); original && original->ActiveSelf())
            original->SetActive(false);
    // The recycling pass starts at roads[0], which belongs to template 0.
    index = 0;
}

void Road_Poling::Update() {
    if (animateNow) AnimateRoads();
}

void Road_Poling::AnimateRoads() {
    if (roads.empty()) return;
    GameObject* ref = reference.Get();
    PR_REQUIRE(ref, "Road_Poling on '", gameObject->GetName(),
               "' has no reference object: the road stays where it is");
    PR_REQUIRE(roadLength.size() == Objects.size() && !Objects.empty(), "Road_Poling on '",
               gameObject->GetName(), "' has ", roadLength.size(), " road lengths for ", Objects.size(),
               " templates");
    float z = ref->transform.Position().z;
    float poolLength = static_cast<float>(roads.size());
    int templates = static_cast<int>(Objects.size());
    PR_REQUIRE_OR(index >= 0 && index < templates, index = 0, "Road_Poling on '", gameObject->GetName(),
                  "': template cursor ", index, " is outside the ", templates,
                  " templates; starting again at 0");
    for (auto& road : roads) {
        float length = roadLength[static_cast<size_t>(index)];
        if (GameObject* piece = road.Get()) {
            Vector3 at = piece->transform.Position();
            // With eight pieces of length 60, the one at z 0 moves once the reference is beyond
            // 120. It goes to 480, just where the last piece, starting at 420, ends.
            if (z > at.z + 2 * length) piece->transform.SetPosition({0, at.y, at.z + length * poolLength});
        }
        // Advances even for a piece that is gone, so the pieces after it keep their own lengths. A
        // pool holding whole rounds of the templates brings the cursor back to its starting value
        // after each pass.
        index = (index + 1) % templates;
    }
}
