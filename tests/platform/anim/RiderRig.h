#pragma once
// A small rider for the animation tests: hips, spine and head, two arms and two legs, each bone
// named after its humanoid bone, on an object with an animator.

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"

#include <map>
#include <string>

struct RiderRig {
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    std::map<std::string, GameObject*> bones;

    explicit RiderRig(const Vector3& at = {0, 0, 0}) {
        root = GameObject::Create("Rider");
        root->transform.SetPosition(at);
        Bone("Hips", root, {0, 1.0f, 0});
        Bone("Spine", bones["Hips"], {0, 0.15f, 0});
        Bone("Head", bones["Spine"], {0, 0.5f, 0});
        for (int side : {-1, 1}) {
            std::string s = side < 0 ? "Left" : "Right";
            Bone(s + "UpperArm", bones["Spine"], {0.2f * side, 0.4f, 0});
            Bone(s + "LowerArm", bones[s + "UpperArm"],
                 {0.02f * side, -0.28f, -0.03f}); // elbow a little back
            Bone(s + "Hand", bones[s + "LowerArm"], {0, -0.26f, 0});
            Bone(s + "UpperLeg", bones["Hips"], {0.1f * side, -0.05f, 0});
            Bone(s + "LowerLeg", bones[s + "UpperLeg"], {0, -0.42f, 0.03f}); // knee a little forward
            Bone(s + "Foot", bones[s + "LowerLeg"], {0, -0.42f, 0});
        }
        animator = root->AddComponent<Animator>();
        animator->MapBonesByName();
    }
    GameObject* Bone(const std::string& name, GameObject* parent, const Vector3& local) {
        GameObject* b = GameObject::Create(name, &parent->transform);
        b->transform.SetLocalPosition(local);
        bones[name] = b;
        return b;
    }
    Vector3 At(const std::string& name) { return bones[name]->transform.Position(); }
};
