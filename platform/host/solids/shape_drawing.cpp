/* shape_drawing.cpp - a kernel shape drawn as a shell with the edges of its faces. */
#include "shape_drawing.h"

#include "gi_geometry.h"

#include <map>
#include <utility>

bool shape_drawing::worldDraw(const SolidShape& shape, AcDbDatabase* database,
                              AcGiWorldDraw* mode) {
    if (mode == nullptr || shape.isEmpty())
        return true;
    if (database == nullptr)
        database = acdbHostApplicationServices()->workingDatabase();
    const double facetRes = database != nullptr ? database->facetres() : 0.5;
    SolidMesh mesh;
    if (shape.mesh(facetRes, mesh) != SolidStatus::kOk || mesh.triangles.empty())
        return true;
    // Each face of the shape has vertices of its own, so an edge that two triangles share
    // lies inside a face and one that only one triangle has lies on the face's boundary.
    std::map<std::pair<int, int>, int> uses;
    const size_t triangles = mesh.triangles.size() / 3;
    for (size_t t = 0; t < triangles; ++t) {
        for (int k = 0; k < 3; ++k) {
            const int a = mesh.triangles[3 * t + k], b = mesh.triangles[3 * t + (k + 1) % 3];
            ++uses[std::minmax(a, b)];
        }
    }
    std::vector<Adesk::Int32> faceList;
    std::vector<Adesk::UInt8> visibility;
    faceList.reserve(4 * triangles);
    visibility.reserve(3 * triangles);
    for (size_t t = 0; t < triangles; ++t) {
        faceList.push_back(3);
        for (int k = 0; k < 3; ++k) {
            const int a = mesh.triangles[3 * t + k], b = mesh.triangles[3 * t + (k + 1) % 3];
            faceList.push_back(a);
            visibility.push_back(uses[std::minmax(a, b)] == 1 ? kAcGiVisible : kAcGiInvisible);
        }
    }
    AcGiEdgeData edges;
    edges.setVisibility(visibility.data());
    mode->geometry().shell(static_cast<Adesk::UInt32>(mesh.vertices.size()), mesh.vertices.data(),
                           static_cast<Adesk::UInt32>(faceList.size()), faceList.data(), &edges);
    return true;
}
