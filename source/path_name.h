#pragma once

#include <string_view>

// Names from outside (maps, skins, the pictures and models they name) become parts of file
// paths. Only letters, digits, '_' and '-' are let through, so no name can leave its folder.
namespace path_name {

bool isPathName(std::string_view name);
// A skin model: "anime" followed by a path name.
bool isSkinModelName(std::string_view name);

}  // namespace path_name
