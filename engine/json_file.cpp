/*
 * Loads JSON documents and reads single values from them without throwing on malformed text.
 * read() checks the size, then the nesting, then the syntax, and stops at the first failure. The
 * getters look their key up through member() and use the value only if it has the right kind;
 * floats, alone or in vectors, also pass through toFloat().
 */
#include "engine/json_file.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/regular_file.h"

namespace engine {
namespace {

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        // A document whose top level is an array or a number is no error here; its keys simply
        // count as missing.
        return nullptr;
    }
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

// Finite and within float range; anything else would turn into an infinity.
bool toFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) {
        return false;
    }
    const double number = value.get<double>();
    // Compared as a double, before the cast: 1e39 is finite here but past float's maximum of about
    // 3.4e38, so it is refused.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

// The length must match exactly, so [1, 2] is no vec3. On failure out may be partly filled, so
// callers use it only after a true result.
bool readNumbers(const nlohmann::json* value, float* out, size_t count) {
    if (value == nullptr || !value->is_array() || value->size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!toFloat((*value)[i], out[i])) {
            return false;
        }
    }
    return true;
}

// The parser keeps a frame per open bracket, so the depth is checked on the raw text first;
// brackets inside strings do not count.
bool nestsDeeperThan(std::string_view text, int limit) {
    // With a limit of 1, [[1]] is refused at its second bracket. Bracket kinds are not matched
    // against each other; that is left to the parser.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // The next character is skipped as plain text, so an escaped quote does not end
                // the string.
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

bool JsonFile::read(const std::string& path, const char* what, nlohmann::json& document) {
    // One byte past the limit tells a file that is too large from one that just fits.
    const std::optional<std::string> text = RegularFile::read(path, kMaxBytes + 1);
    if (!text || text->size() > kMaxBytes) {
        std::printf("%s: cannot read \"%s\"\n", what, path.c_str());
        return false;
    }
    if (nestsDeeperThan(*text, kMaxDepth)) {
        std::printf("%s: \"%s\" nests deeper than %d levels\n", what, path.c_str(), kMaxDepth);
        return false;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which overwrites what
    // document held before.
    document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        std::printf("%s: \"%s\" is not valid JSON\n", what, path.c_str());
        return false;
    }
    return true;
}

float JsonFile::getFloat(const nlohmann::json& object, const char* key, float fallback) {
    const nlohmann::json* value = member(object, key);
    float number = 0.0f;
    return value != nullptr && toFloat(*value, number) ? number : fallback;
}

int JsonFile::getInt(const nlohmann::json& object, const char* key, int fallback) {
    const nlohmann::json* value = member(object, key);
    // A number written as 3.0 is stored as a float and gives the fallback; nothing is rounded.
    if (value == nullptr || !value->is_number_integer()) {
        return fallback;
    }
    const auto number = value->get<long long>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? static_cast<int>(number)
               : fallback;
}

bool JsonFile::getBool(const nlohmann::json& object, const char* key, bool fallback) {
    const nlohmann::json* value = member(object, key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string JsonFile::getString(const nlohmann::json& object, const char* key, const std::string& fallback) {
    const nlohmann::json* value = member(object, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

vec3 JsonFile::getVec3(const nlohmann::json& object, const char* key, const vec3& fallback) {
    float v[3];
    return readNumbers(member(object, key), v, 3) ? vec3(v[0], v[1], v[2]) : fallback;
}

vec4 JsonFile::getVec4(const nlohmann::json& object, const char* key, const vec4& fallback) {
    float v[4];
    return readNumbers(member(object, key), v, 4) ? vec4(v[0], v[1], v[2], v[3]) : fallback;
}

quat JsonFile::getEuler(const nlohmann::json& object, const char* key) {
    // One bad or missing element drops the whole triple and leaves zero angles.
    const vec3 degrees = getVec3(object, key, vec3());
    return quat(degrees.x, degrees.y, degrees.z);
}

}  // namespace engine
