#pragma once

#include <span>
#include <string_view>

// A row of a table that names a file for an effect model (its node file, its sound).
struct ModelFile {
    std::string_view model;
    const char* file;

    // The file the table names for the model; null when it names none.
    static const char* find(std::span<const ModelFile> table, std::string_view model);
};
