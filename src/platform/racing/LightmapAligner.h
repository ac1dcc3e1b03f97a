#pragma once
// The racing template's lightmap helper: copies the baked lighting of a reference object's
// renderers onto a copy's renderers, so that a copied road piece looks like its template. Our
// renderer lights every surface while it draws and bakes nothing, so there is nothing to copy:
// the operation exists for the pool that calls it and does nothing.

class GameObject;

class LightmapAligner {
public:
    static LightmapAligner& Instance();

    void CopyLightmaps(const GameObject* reference, GameObject* target);
};
