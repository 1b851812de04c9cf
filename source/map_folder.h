#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logger.h"

// A named map kept on disk: one file per layer, "NN.rg", holding the layer
// text, in <root>/maps/<name>/<width>x<depth>.
class MapFolder {
  public:
    // Creates the folder (and its parents) when missing. Nothing, with the
    // reason in `error`, when the name is not a plain name or the folder cannot be made.
    static std::optional<MapFolder> open(const std::string& root, const std::string& mapName, int width,
                                         int depth, std::string& error);

    const std::string& path() const { return folder; }

    // Reads every layer file into `layers`, adding empty layers below the
    // highest one read. Entries that are not regular files named as saveLayer
    // names them, and files of layers at or beyond `maxLayers`, are skipped
    // with a warning. False, with the reason in `error`, when the folder
    // cannot be listed.
    bool loadMapFromFile(std::vector<std::string>& layers, int maxLayers, std::string& error) const;

    // Replaces the layer's file; false, with the reason in `error`, when it cannot be written.
    bool saveLayer(const std::string& layerText, int layer, std::string& error) const;

    // "07.rg" for layer 7.
    static std::string layerFileName(int layer);

  private:
    MapFolder(std::string folder, std::size_t layerLength)
        : folder(std::move(folder)), layerLength(layerLength) {}

    std::string folder;
    // Characters of a full layer; a longer file is cut there.
    std::size_t layerLength;
    logger log;
};
