#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "engine/quat.h"
#include "engine/vec3.h"
#include "engine/vec4.h"

namespace engine {

// Reading the engine's JSON data files: bounded in size, no exceptions, and values that are
// missing, of the wrong kind or not finite fall back to the caller's default.
class JsonFile {
  public:
    static constexpr size_t kMaxBytes = 16 << 20;
    // Far beyond any of our files; a deeper document is refused while it is parsed.
    static constexpr int kMaxDepth = 64;

    // False, with one warning line naming `what`, when the file is missing, not a regular file,
    // too large, nested deeper than kMaxDepth or not JSON.
    static bool read(const std::string& path, const char* what, nlohmann::json& document);

    static float getFloat(const nlohmann::json& object, const char* key, float fallback);
    static int getInt(const nlohmann::json& object, const char* key, int fallback);
    static bool getBool(const nlohmann::json& object, const char* key, bool fallback);
    static std::string getString(const nlohmann::json& object, const char* key,
                                 const std::string& fallback = {});
    static vec3 getVec3(const nlohmann::json& object, const char* key, const vec3& fallback);
    static vec4 getVec4(const nlohmann::json& object, const char* key, const vec4& fallback);
    // Euler angles in degrees, [x, y, z], in the engine's order.
    static quat getEuler(const nlohmann::json& object, const char* key);
};

}  // namespace engine
