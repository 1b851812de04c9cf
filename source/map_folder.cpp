#include "map_folder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "decimal_text.h"
#include "resource_tables.h"
#include "text_file.h"
#include "voxel_record.h"

namespace {

constexpr std::string_view kLayerSuffix = ".rg";
// Left behind only when a save was cut off before its rename.
constexpr std::string_view kTemporarySuffix = ".tmp";

bool isPlainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// The layer number a file name starts with; only leading digits count.
std::optional<int> leadingLayerNumber(std::string_view name) {
    if (name.empty() || name[0] < '0' || name[0] > '9') {
        return std::nullopt;
    }
    int layer = 0;
    if (DecimalText::readInt(name, layer) != DecimalText::Reading::number) {
        return std::nullopt;
    }
    return layer;
}

}  // namespace

std::optional<MapFolder> MapFolder::open(const std::string& root, const std::string& mapName, int width,
                                         int depth, std::string& error) {
    if (!isPlainName(mapName)) {
        error = "map name <" + mapName + "> may hold only letters, digits, \"_\" and \"-\"";
        return std::nullopt;
    }
    std::string folder =
        root + "/maps/" + mapName + "/" + std::to_string(width) + "x" + std::to_string(depth);
    std::error_code createError;
    std::filesystem::create_directories(folder, createError);
    if (createError) {
        error = "cannot create <" + folder + ">: " + createError.message();
        return std::nullopt;
    }
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(depth);
    return MapFolder(std::move(folder), cells * VoxelRecord::kTextLength);
}

bool MapFolder::loadMapFromFile(std::vector<std::string>& layers, int maxLayers, std::string& error) const {
    BW_LOG(log, "start loading map <" + folder + ">", logger::kNotice);
    std::vector<std::string> paths;
    if (!ResourceTables::listFolder(folder, SIZE_MAX, paths, error)) {
        return false;
    }
    for (const std::string& path : paths) {
        const std::string name = path.substr(folder.size() + 1);
        if (name.ends_with(kTemporarySuffix)) {
            BW_LOG(log, "skipped unfinished save <" + name + ">", logger::kWarning);
            continue;
        }
        const std::optional<int> layer = leadingLayerNumber(name);
        if (!layer) {
            error = "layer file <" + name + "> does not start with a layer number";
            return false;
        }
        if (*layer >= maxLayers) {
            BW_LOG(log,
                   "skipped <" + name + ">: a map holds at most " + std::to_string(maxLayers) + " layers",
                   logger::kWarning);
            continue;
        }
        std::string text = TextFile::read(path, layerLength + 1).value_or(std::string());
        if (text.size() > layerLength) {
            BW_LOG(log, "layer <" + name + "> is longer than a layer; the rest is ignored", logger::kWarning);
            text.resize(layerLength);
        }
        if (layers.size() <= static_cast<std::size_t>(*layer)) {
            layers.resize(static_cast<std::size_t>(*layer) + 1, std::string(layerLength, '0'));
        }
        layers[static_cast<std::size_t>(*layer)] = std::move(text);
        BW_LOG(log, "loaded layer <" + name + ">", logger::kNotice);
    }
    BW_LOG(log, "done loading map <" + folder + ">", logger::kNotice);
    return true;
}

bool MapFolder::saveLayer(const std::string& layerText, int layer, std::string& error) const {
    if (layer < 0) {
        error = "layer " + std::to_string(layer) + " does not exist";
        return false;
    }
    return TextFile::writeReplacing(folder + "/" + layerFileName(layer), layerText, error);
}

std::string MapFolder::layerFileName(int layer) {
    return logger::zeroPad(layer, 2) + std::string(kLayerSuffix);
}
