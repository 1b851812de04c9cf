/*
 * Builds, multiplies, takes apart and inverts 4x4 matrices indexed by row, then column. Vectors
 * are columns on the right, so in a * b the matrix b acts first, and the translation sits in
 * column 3. getScale() and getRotation() undo compose(), and getRotation() depends on the signs
 * getScale() chose. inverseAffine() reads only the top three rows; inverse() handles the full
 * matrix.
 */
#include "engine/mat4.h"

#include <cmath>
#include <utility>

namespace engine {

mat4 mat4::compose(const vec3& translation, const quat& rotation, const vec3& scale) {
    // The rotation matrix of a unit quaternion, each column scaled.
    const float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
    // Only the top three rows are written; the bottom one stays as the default constructor leaves
    // it. A point is scaled first, then rotated, then moved.
    mat4 m;
    m(0, 0) = (1.0f - 2.0f * (y * y + z * z)) * scale.x;
    m(1, 0) = 2.0f * (x * y + z * w) * scale.x;
    m(2, 0) = 2.0f * (x * z - y * w) * scale.x;
    m(0, 1) = 2.0f * (x * y - z * w) * scale.y;
    m(1, 1) = (1.0f - 2.0f * (x * x + z * z)) * scale.y;
    m(2, 1) = 2.0f * (y * z + x * w) * scale.y;
    m(0, 2) = 2.0f * (x * z + y * w) * scale.z;
    m(1, 2) = 2.0f * (y * z - x * w) * scale.z;
    m(2, 2) = (1.0f - 2.0f * (x * x + y * y)) * scale.z;
    m(0, 3) = translation.x;
    m(1, 3) = translation.y;
    m(2, 3) = translation.z;
    return m;
}

mat4 mat4::translation(const vec3& t) {
    return compose(t, quat(), vec3(1.0f));
}

mat4 mat4::screenProjection(float left, float top, float width, float height) {
    const float right = left + width;
    const float bottom = top + height;
    mat4 projection;
    projection(0, 0) = 2.0f / (right - left);
    projection(0, 3) = (right + left) / (left - right);
    projection(1, 1) = 2.0f / (top - bottom);
    projection(1, 3) = (top + bottom) / (bottom - top);
    projection(2, 2) = 0.5f;
    projection(2, 3) = 0.5f;
    return projection;
}

mat4 mat4::operator*(const mat4& o) const {
    mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            r.m_[row][column] = m_[row][0] * o.m_[0][column] + m_[row][1] * o.m_[1][column] +
                                m_[row][2] * o.m_[2][column] + m_[row][3] * o.m_[3][column];
        }
    }
    return r;
}

vec4 mat4::operator*(const vec4& v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = m_[row][0] * in[0] + m_[row][1] * in[1] + m_[row][2] * in[2] + m_[row][3] * in[3];
    }
    return {out[0], out[1], out[2], out[3]};
}

vec3 mat4::transformPoint(const vec3& p) const {
    return transformVector(p) + getTranslation();
}

vec3 mat4::transformVector(const vec3& v) const {
    return {m_[0][0] * v.x + m_[0][1] * v.y + m_[0][2] * v.z,
            m_[1][0] * v.x + m_[1][1] * v.y + m_[1][2] * v.z,
            m_[2][0] * v.x + m_[2][1] * v.y + m_[2][2] * v.z};
}

vec3 mat4::getScale() const {
    const vec3 x(m_[0][0], m_[1][0], m_[2][0]);
    const vec3 y(m_[0][1], m_[1][1], m_[2][1]);
    const vec3 z(m_[0][2], m_[1][2], m_[2][2]);
    // A mirrored matrix has a negative triple product, and the sign goes on x whichever axis was
    // mirrored. Scale (1, -2, 1) without rotation reads back as (-1, 2, 1), and getRotation()
    // makes up for it with a half turn about z.
    const float handedness = x.cross(y).dot(z) < 0.0f ? -1.0f : 1.0f;
    return {x.length() * handedness, y.length(), z.length()};
}

quat mat4::getRotation() const {
    const vec3 scale = getScale();
    auto at = [&](int row, int column) {
        const float s = column == 0 ? scale.x : column == 1 ? scale.y : scale.z;
        // A column scaled to zero has no direction left, so the identity's column stands in and
        // nothing is divided by zero.
        return s != 0.0f ? m_[row][column] / s : (row == column ? 1.0f : 0.0f);
    };
    const float trace = at(0, 0) + at(1, 1) + at(2, 2);
    quat q;
    // Each branch divides by four times one component, so the tests pick one that is not near
    // zero. A half turn about x has trace -1 and takes the second branch: s = 4, x = 1, the rest
    // 0.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(at(2, 1) - at(1, 2)) / s, (at(0, 2) - at(2, 0)) / s, (at(1, 0) - at(0, 1)) / s, 0.25f * s};
    } else if (at(0, 0) > at(1, 1) && at(0, 0) > at(2, 2)) {
        const float s = std::sqrt(1.0f + at(0, 0) - at(1, 1) - at(2, 2)) * 2.0f;
        q = {0.25f * s, (at(0, 1) + at(1, 0)) / s, (at(0, 2) + at(2, 0)) / s, (at(2, 1) - at(1, 2)) / s};
    } else if (at(1, 1) > at(2, 2)) {
        const float s = std::sqrt(1.0f + at(1, 1) - at(0, 0) - at(2, 2)) * 2.0f;
        q = {(at(0, 1) + at(1, 0)) / s, 0.25f * s, (at(1, 2) + at(2, 1)) / s, (at(0, 2) - at(2, 0)) / s};
    } else {
        const float s = std::sqrt(1.0f + at(2, 2) - at(0, 0) - at(1, 1)) * 2.0f;
        q = {(at(0, 2) + at(2, 0)) / s, (at(1, 2) + at(2, 1)) / s, 0.25f * s, (at(1, 0) - at(0, 1)) / s};
    }
    return q.normalize();
}

mat4 mat4::inverseAffine() const {
    const float a = m_[0][0], b = m_[0][1], c = m_[0][2];
    const float d = m_[1][0], e = m_[1][1], f = m_[1][2];
    const float g = m_[2][0], h = m_[2][1], i = m_[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A flattened matrix has no inverse; the caller gets a default matrix and no error.
    if (det == 0.0f || !std::isfinite(det)) {
        return {};
    }
    const float k = 1.0f / det;
    mat4 r;
    r.m_[0][0] = (e * i - f * h) * k;
    r.m_[0][1] = (c * h - b * i) * k;
    r.m_[0][2] = (b * f - c * e) * k;
    r.m_[1][0] = (f * g - d * i) * k;
    r.m_[1][1] = (a * i - c * g) * k;
    r.m_[1][2] = (c * d - a * f) * k;
    r.m_[2][0] = (d * h - e * g) * k;
    r.m_[2][1] = (b * g - a * h) * k;
    r.m_[2][2] = (a * e - b * d) * k;
    // The old translation has to go through the inverted 3x3 part before it is negated: scale 2
    // with translation 6 gives scale 0.5 and translation -3.
    const vec3 t = r.transformVector(getTranslation());
    r.m_[0][3] = -t.x;
    r.m_[1][3] = -t.y;
    r.m_[2][3] = -t.z;
    return r;
}

mat4 mat4::inverse() const {
    // Gauss-Jordan with partial pivoting on a copy.
    float a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = m_[row][column];
            a[row][column + 4] = row == column ? 1.0f : 0.0f;
        }
    }
    for (int column = 0; column < 4; ++column) {
        // The largest entry left in the column becomes the pivot, which limits rounding errors and
        // gets past a zero on the diagonal. If even that one is zero, the matrix is singular.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) {
                pivot = row;
            }
        }
        if (a[pivot][column] == 0.0f) {
            return {};
        }
        for (int k = 0; k < 8; ++k) {
            std::swap(a[column][k], a[pivot][k]);
        }
        const float scale = 1.0f / a[column][column];
        for (int k = 0; k < 8; ++k) {
            a[column][k] *= scale;
        }
        // Rows above the pivot are cleared too, so the left half ends as the identity and the
        // right half as the inverse.
        for (int row = 0; row < 4; ++row) {
            if (row != column && a[row][column] != 0.0f) {
                const float factor = a[row][column];
                for (int k = 0; k < 8; ++k) {
                    a[row][k] -= factor * a[column][k];
                }
            }
        }
    }
    mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            r.m_[row][column] = a[row][column + 4];
        }
    }
    return r;
}

}  // namespace engine
