#pragma once
// The fast kernels behind compute_points: batch_points points of a ray each, with the lanes
// whose values the bounds decided set in the returned mask (bit i for point i).
#include "numeric/point_rule.h"

namespace numeric {

unsigned scalar_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                       PointBatch& out);
unsigned avx2_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                     PointBatch& out);

unsigned simd128_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                        PointBatch& out);

using PointKernel = unsigned (*)(const PointFigure&, const RayAim&, const float*, PointBatch&);
// avx2_points where it was built and the processor has AVX2, else null.
PointKernel avx2_kernel();
// simd128_points in a WebAssembly build with SIMD (which every engine that loads the
// build then has), else null.
PointKernel simd128_kernel();

}  // namespace numeric
