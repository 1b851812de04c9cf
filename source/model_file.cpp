/*
 * Searches from the front, so the first of several rows for a model wins.
 */
#include "model_file.h"

const char* ModelFile::find(std::span<const ModelFile> table, std::string_view model) {
    for (const ModelFile& entry : table) {
        if (entry.model == model) {
            return entry.file;
        }
    }
    return nullptr;
}
