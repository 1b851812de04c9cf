/*
 * Keeps a voxel map as one text file per layer in a folder chosen by map name and size. open()
 * checks the name, creates the folder and works out how long a full layer is; that length then
 * bounds each text loadMapFromFile() takes in. Saving and loading meet in layerFileName():
 * saveLayer() writes under that name, and the loader accepts a file only when its name is exactly
 * the one produced there.
 */
#include "map_folder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "decimal_text.h"
#include "path_name.h"
#include "platform/regular_file.h"
#include "resource_tables.h"
#include "text_file.h"
#include "voxel_record.h"

namespace {

constexpr std::string_view kLayerSuffix = ".rg";

// The layer a file holds when its name is exactly the one saveLayer gives it ("07.rg", "123.rg").
std::optional<int> layerOfFileName(std::string_view name) {
    if (!name.ends_with(kLayerSuffix)) {
        return std::nullopt;
    }
    const std::string_view number = name.substr(0, name.size() - kLayerSuffix.size());
    int layer = 0;
    const bool digitsOnly = !number.empty() && std::all_of(number.begin(), number.end(),
                                                           [](char c) { return c >= '0' && c <= '9'; });
    // Building the name again from the number refuses other spellings: "7.rg" and "007.rg" both
    // read as 7 but differ from "07.rg", so no two files can claim the same layer.
    if (!digitsOnly || !DecimalText::readStrictInt(number, layer) ||
        MapFolder::layerFileName(layer) != name) {
        return std::nullopt;
    }
    return layer;
}

// Line ends are not part of a layer: a file edited by hand may hold LF or CR LF after its rows.
void dropLineEnds(std::string& text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
}

}  // namespace

std::optional<MapFolder> MapFolder::open(const std::string& root, const std::string& mapName, int width,
                                         int depth, std::string& error) {
    // The name becomes part of a path, so it is checked before anything is created on disk.
    if (!path_name::isPathName(mapName)) {
        error = "map name <" + mapName + "> may hold only letters, digits, \"_\" and \"-\"";
        return std::nullopt;
    }
    std::string folder =
        root + "/maps/" + mapName + "/" + std::to_string(width) + "x" + std::to_string(depth);
    std::error_code createError;
    std::filesystem::create_directories(folder, createError);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (createError) {
        error = "cannot create <" + folder + ">: " + createError.message();
        return std::nullopt;
    }
    // Both factors are widened before multiplying, so the product is not limited to the range of
    // int. A 64 by 32 map has 2048 cells, each taking kTextLength characters.
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(depth);
    return MapFolder(std::move(folder), cells * VoxelRecord::kTextLength);
}

// The vector is not cleared first: a layer already in it keeps its text unless a file replaces it.
bool MapFolder::loadMapFromFile(std::vector<std::string>& layers, int maxLayers, std::string& error) const {
    BW_LOG(log, "start loading map <" + folder + ">", logger::kNotice);
    std::vector<std::string> paths;
    if (!ResourceTables::listFolder(folder, SIZE_MAX, paths, error)) {
        return false;
    }
    for (const std::string& path : paths) {
        // Drops the folder and the one separator after it, which relies on listFolder giving paths
        // that start with `folder`.
        const std::string name = path.substr(folder.size() + 1);
        const std::optional<int> layer = layerOfFileName(name);
        if (!layer || !RegularFile::isRegular(path)) {
            BW_LOG(log, "skipped <" + name + ">: not a layer file", logger::kWarning);
            continue;
        }
        // layerOfFileName takes digits only, so the number is never negative and the upper bound
        // is the only one to test.
        if (*layer >= maxLayers) {
            BW_LOG(log,
                   "skipped <" + name + ">: a map holds at most " + std::to_string(maxLayers) + " layers",
                   logger::kWarning);
            continue;
        }
        // Room for a line end after every row, and one byte more to tell an overlong file.
        std::string text = TextFile::read(path, 2 * layerLength + 3).value_or(std::string());
        dropLineEnds(text);
        // Measured after the line ends are gone, so they never count towards the length of the
        // layer.
        if (text.size() > layerLength) {
            BW_LOG(log, "layer <" + name + "> is longer than a layer; the rest is ignored", logger::kWarning);
            text.resize(layerLength);
        }
        // With an empty vector and layer 3 first, this makes four layers of '0' characters; layer
        // 3 is then overwritten and 0 to 2 stay empty until their own files are read.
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
    // The minus sign would give a file name that layerOfFileName refuses, so the layer could never
    // be loaded back.
    if (layer < 0) {
        error = "layer " + std::to_string(layer) + " does not exist";
        return false;
    }
    return TextFile::writeReplacing(folder + "/" + layerFileName(layer), layerText, error);
}

std::string MapFolder::layerFileName(int layer) {
    return logger::zeroPad(layer, 2) + std::string(kLayerSuffix);
}
