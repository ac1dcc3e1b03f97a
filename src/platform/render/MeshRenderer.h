#pragma once
// A mesh drawn at its object's transform with its materials.

#include "platform/render/MeshRendererBase.h"

class MeshRenderer : public MeshRendererBase {
    PR_COMPONENT(MeshRenderer, MeshRendererBase)
public:
    using MeshRendererBase::MeshRendererBase;
};
