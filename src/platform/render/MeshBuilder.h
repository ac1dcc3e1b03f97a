#pragma once
// Procedural meshes for content code: boxes, cylinders and cones about any axis, spheres,
// planes and quads, and the merging of transformed parts into one mesh (a bike frame, a car
// body, a road piece). Every closed shape is watertight and wound outward.

#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

enum class Axis { X, Y, Z };

// One piece of a merged mesh: the part, where it goes, and which submesh (material slot)
// its triangles join.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 transform{1.f};
    int subMesh = 0;
};

class MeshBuilder {
public:
    // Centred on `center`.
    static std::shared_ptr<Mesh> Box(const Vector3& size, const Color& color = Color::White(),
                                     const Vector3& center = Vector3(0.f));
    // Centred on the origin, `height` along `axis`, with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16, Axis axis = Axis::Y,
                                          const Color& color = Color::White());
    // Base centred at -height/2 along `axis`, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16, Axis axis = Axis::Y,
                                      const Color& color = Color::White());
    // The general form of the two above; either radius may be 0 (but not both).
    static std::shared_ptr<Mesh> TaperedCylinder(float bottomRadius, float topRadius, float height,
                                                 int segments, Axis axis, const Color& color);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 12,
                                        const Color& color = Color::White());
    // Lies in the x-z plane facing +y, centred on the origin, split into cells.
    static std::shared_ptr<Mesh> Plane(const Vector2& size, int cellsX = 1, int cellsZ = 1,
                                       const Color& color = Color::White());
    // Lies in the x-y plane facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> Quad(const Vector2& size, const Color& color = Color::White());

    // Adds `part`, moved by `transform`, to the end of `into` (its last submesh grows).
    static void Append(Mesh& into, const Mesh& part, const Matrix4& transform = Matrix4(1.f));
    static std::shared_ptr<Mesh> Transformed(const Mesh& mesh, const Matrix4& transform);
    // Parts with the same subMesh number share one submesh; submeshes come in ascending order
    // of their numbers. Missing parts are logged and left out.
    static std::shared_ptr<Mesh> Merge(const std::vector<MeshPart>& parts, const std::string& name = {});
    static void SetColor(Mesh& mesh, const Color& color);

    static Matrix4 TRS(const Vector3& position, const Quaternion& rotation = Math::Identity(),
                       const Vector3& scale = Vector3(1.f));
};
