/* bench_solids.cpp - the solid kernel building 1,000 pipe solids (cylinder minus bore) and
 * meshing them at the default facet resolution (0.5) and a fine one (10). */
#include <benchmark/benchmark.h>

#include "solid_shape.h"

namespace {

const int kPipes = 1000;

// Pipe i: outer radius 1 + i/1000, wall a tenth of it, length 10, moved along x.
bool makePipe(int i, SolidShape& pipe) {
    const double radius = 1.0 + i / 1000.0;
    SolidShape bore;
    return pipe.createFrustum(10, radius, radius, radius) == SolidStatus::kOk &&
           bore.createFrustum(10, 0.9 * radius, 0.9 * radius, 0.9 * radius) == SolidStatus::kOk &&
           pipe.booleanOper(SolidBoolean::kSubtract, bore) == SolidStatus::kOk &&
           pipe.transformBy(AcGeMatrix3d::translation({3.0 * i, 0, 0})) == SolidStatus::kOk;
}

void buildPipes(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kPipes; ++i) {
            SolidShape pipe;
            if (!makePipe(i, pipe)) {
                state.SkipWithError("a pipe could not be built");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPipes);
}

void buildAndMeshPipes(benchmark::State& state) {
    const double facetRes = state.range(0) / 10.0;
    size_t triangles = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPipes; ++i) {
            SolidShape pipe;
            SolidMesh mesh;
            if (!makePipe(i, pipe) || pipe.mesh(facetRes, mesh) != SolidStatus::kOk) {
                state.SkipWithError("a pipe could not be built or meshed");
                return;
            }
            triangles += mesh.triangles.size() / 3;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPipes);
    state.counters["triangles/pipe"] =
        static_cast<double>(triangles) / (state.iterations() * kPipes);
}

} // namespace

BENCHMARK(buildPipes)->Unit(benchmark::kMillisecond);
BENCHMARK(buildAndMeshPipes)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
