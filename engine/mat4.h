#pragma once

#include "engine/quat.h"
#include "engine/vec3.h"
#include "engine/vec4.h"

namespace engine {

// 4x4 matrix for column vectors (p' = M * p), indexed as (row, column).
class mat4 {
  public:
    constexpr mat4() : m_{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}

    static mat4 compose(const vec3& translation, const quat& rotation, const vec3& scale);
    static mat4 translation(const vec3& t);
    // A screen rectangle (y down, as window pixels) to clip space, with depth mapped to [0, 1].
    static mat4 screenProjection(float left, float top, float width, float height);

    float& operator()(int row, int column) { return m_[row][column]; }
    float operator()(int row, int column) const { return m_[row][column]; }

    mat4 operator*(const mat4& o) const;
    vec4 operator*(const vec4& v) const;
    vec3 transformPoint(const vec3& p) const;
    vec3 transformVector(const vec3& v) const;

    vec3 getTranslation() const { return {m_[0][3], m_[1][3], m_[2][3]}; }
    // Column lengths; a mirrored basis gives a negative x scale.
    vec3 getScale() const;
    quat getRotation() const;
    // Inverse of an affine matrix; a singular one gives the identity.
    mat4 inverseAffine() const;
    // Inverse of any invertible matrix (projections); a singular one gives the identity.
    mat4 inverse() const;

    bool operator==(const mat4&) const = default;

  private:
    float m_[4][4];
};

}  // namespace engine
