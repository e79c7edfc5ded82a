#pragma once
// A 4x4 matrix in OpenGL's column-major layout (m[column * 4 + row]), enough for 2D drawing:
// orthographic projections and affine transforms lifted to 3D.

#include "engine/base/Geometry.h"

namespace engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }

    // Maps x in [left, right] and y in [bottom, top] to clip space [-1, 1].
    static Mat4 ortho(float left, float right, float bottom, float top) {
        Mat4 r;
        float w = right - left, h = top - bottom;
        if (w == 0 || h == 0) return r;
        r.m[0] = 2 / w;
        r.m[5] = 2 / h;
        r.m[10] = -1;
        r.m[12] = -(right + left) / w;
        r.m[13] = -(top + bottom) / h;
        return r;
    }

    // x' = a*x + c*y + tx ; y' = b*x + d*y + ty ; z unchanged.
    static Mat4 fromAffine(const AffineTransform& t) {
        Mat4 r;
        r.m[0] = t.a;
        r.m[1] = t.b;
        r.m[4] = t.c;
        r.m[5] = t.d;
        r.m[12] = t.tx;
        r.m[13] = t.ty;
        return r;
    }

    // (this * o): applies o first, then this.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
                r.m[col * 4 + row] = sum;
            }
        }
        return r;
    }

    // Applies the matrix to (x, y, 0, 1) and returns x and y (no perspective divide: 2D only).
    Vec2 apply(Vec2 p) const { return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]}; }
};

}  // namespace engine
