/*
 * Reads the shape tables and brush presets from a resource folder into one object. load lists the
 * folders, parses one table per file and then compares the table sizes. A shape's number is its
 * file's position in the sorted listing, so the folders must sort alike for their tables to match.
 * A folder that cannot be listed or unusable presets make load fail, while an unreadable table
 * file or a size mismatch is only logged.
 */
#include "resource_tables.h"

#include <algorithm>
#include <filesystem>

#include "logger.h"
#include "number_list.h"
#include "text_file.h"

namespace {

// Resource tables are a few hundred numbers; anything larger is not one.
constexpr std::size_t kMaxTableBytes = 1 << 20;

// Counts rotations, not numbers: each takes three floats, so up to 48 are asked for.
constexpr std::size_t kMaxRotations = 16;
constexpr std::size_t kMaxRampCodes = 10;
constexpr std::size_t kMaxFootprintCodes = 14;
constexpr std::size_t kMaxCollisionCodes = 137;
constexpr std::size_t kMaxMirrorCodes = 16;

const logger tableLog;

std::string fileText(const std::string& path) {
    std::optional<std::string> text = TextFile::read(path, kMaxTableBytes);
    if (!text) {
        BW_LOG(tableLog, "cannot open <" + path + ">", logger::kWarning);
        // Empty text still yields an empty table, so the tables of later files keep their shape
        // numbers.
        return {};
    }
    return std::move(*text);
}

// An empty stoppedAt means there is nothing to report. Otherwise at most 32 characters of the rest
// are quoted, to keep the log line short.
void reportStop(const std::string& path, std::string_view stoppedAt) {
    if (!stoppedAt.empty()) {
        BW_LOG(tableLog, "table <" + path + "> ends at <" + std::string(stoppedAt.substr(0, 32)) + ">",
               logger::kWarning);
    }
}

bool loadIntTables(const std::string& folder, std::size_t limit, std::vector<std::vector<int>>& tables,
                   std::string& error) {
    std::vector<std::string> paths;
    if (!ResourceTables::listFolder(folder, ResourceTables::kMaxEntries, paths, error)) {
        return false;
    }
    for (const std::string& path : paths) {
        // The numbers' views point into the text, which must outlive the report.
        const std::string text = fileText(path);
        NumberList::Ints numbers = NumberList::readInts(text, limit);
        // The report comes before the move and while text is alive, because stoppedAt is a view
        // into it.
        reportStop(path, numbers.stoppedAt);
        tables.push_back(std::move(numbers.values));
    }
    return true;
}

bool loadRotations(const std::string& folder, std::vector<std::vector<Vec3f>>& rotations,
                   std::string& error) {
    std::vector<std::string> paths;
    if (!ResourceTables::listFolder(folder, ResourceTables::kMaxEntries, paths, error)) {
        return false;
    }
    for (const std::string& path : paths) {
        const std::string text = fileText(path);
        const NumberList::Floats numbers = NumberList::readFloats(text, kMaxRotations * 3);
        reportStop(path, numbers.stoppedAt);
        // The entry is added before any number is looked at, so a file without a full triple still
        // takes its shape's place.
        std::vector<Vec3f>& shapeRotations = rotations.emplace_back();
        // Only full triples are taken: seven numbers give two rotations and the seventh is
        // dropped.
        for (std::size_t i = 0; i + 3 <= numbers.values.size(); i += 3) {
            shapeRotations.push_back({numbers.values[i], numbers.values[i + 1], numbers.values[i + 2]});
        }
    }
    return true;
}

// Only warns. A shape beyond a shorter table is handled later by the range checks of the lookups.
template <typename Table>
void reportMismatch(const std::string& name, const std::vector<Table>& tables, const ResourceTables& loaded) {
    if (tables.size() != loaded.shapes.size()) {
        BW_LOG(tableLog,
               name + " has " + std::to_string(tables.size()) + " files for " +
                   std::to_string(loaded.shapes.size()) + " shapes",
               logger::kWarning);
    }
}

void reportRotationMismatch(const std::string& name, const std::vector<std::vector<int>>& tables,
                            const ResourceTables& loaded) {
    // Either table may be the shorter one, so only shapes present in both are compared.
    const std::size_t shapes = std::min(tables.size(), loaded.rotations.size());
    for (std::size_t shape = 0; shape < shapes; ++shape) {
        // Surplus codes pass silently. With 3 codes for 4 rotations a warning is logged, and
        // looking up rotation 3 gives no value.
        if (tables[shape].size() < loaded.rotations[shape].size()) {
            BW_LOG(tableLog,
                   name + " of shape " + std::to_string(shape) + " has " +
                       std::to_string(tables[shape].size()) + " codes for " +
                       std::to_string(loaded.rotations[shape].size()) + " rotations",
                   logger::kWarning);
        }
    }
}

std::optional<int> lookup(const std::vector<std::vector<int>>& table, int shape, int rotation) {
    // The order matters: negatives are ruled out before the casts, which would make them huge, and
    // the row is indexed only once shape is known to be in range.
    if (shape < 0 || static_cast<std::size_t>(shape) >= table.size() || rotation < 0 ||
        static_cast<std::size_t>(rotation) >= table[static_cast<std::size_t>(shape)].size()) {
        return std::nullopt;
    }
    return table[static_cast<std::size_t>(shape)][static_cast<std::size_t>(rotation)];
}

}  // namespace

bool ResourceTables::listFolder(const std::string& folder, std::size_t limit, std::vector<std::string>& paths,
                                std::string& error) {
    std::error_code listError;
    std::filesystem::directory_iterator entries(folder, listError);
    if (listError) {
        error = "cannot list <" + folder + ">: " + listError.message();
        return false;
    }
    // Names are gathered apart and appended to paths only at the end, so a false return leaves
    // paths as it was.
    std::vector<std::string> found;
    for (auto entry = entries; entry != std::filesystem::directory_iterator(); entry.increment(listError)) {
        if (listError) {
            error = "cannot list <" + folder + ">: " + listError.message();
            return false;
        }
        found.push_back(folder + "/" + entry->path().filename().string());
    }
    // Directory order is unspecified, so sorting is what makes shape numbers repeatable. It
    // compares text: "10" comes before "2", so numbered names need equal width. Sorting before the
    // cut also keeps the same files when there are more than limit.
    std::sort(found.begin(), found.end());
    found.resize(std::min(found.size(), limit));
    paths.insert(paths.end(), found.begin(), found.end());
    return true;
}

std::optional<ResourceTables> ResourceTables::load(const std::string& root, std::string& error) {
    ResourceTables tables;
    // The chain stops at the first folder that fails, so error describes that one.
    const bool listed =
        listFolder(root + "/shapes", kMaxEntries, tables.shapes, error) &&
        listFolder(root + "/img/tx1", kMaxEntries, tables.tx1Files, error) &&
        listFolder(root + "/img/tx2", kMaxEntries, tables.tx2Files, error) &&
        loadRotations(root + "/rotations", tables.rotations, error) &&
        loadIntTables(root + "/rotations_ramps", kMaxRampCodes, tables.rotationsRamps, error) &&
        loadIntTables(root + "/rotations_collisions", kMaxFootprintCodes, tables.rotationsCollisions,
                      error) &&
        loadIntTables(root + "/collisions", kMaxCollisionCodes, tables.collisions, error) &&
        loadIntTables(root + "/rotations_mirrored", kMaxMirrorCodes, tables.rotationsMirrored, error);
    if (!listed) {
        return std::nullopt;
    }

    const std::string materialsPath = root + "/materials.rg";
    const std::optional<std::string> materialsText = TextFile::read(materialsPath, kMaxTableBytes);
    if (!materialsText) {
        error = "cannot open the brush presets <" + materialsPath + ">";
        return std::nullopt;
    }
    // The byte cap doubles as the number limit, since a text of that many bytes cannot hold more
    // numbers.
    NumberList::Ints materials = NumberList::readInts(*materialsText, kMaxTableBytes);
    reportStop(materialsPath, materials.stoppedAt);
    // Whole-number division drops an incomplete last triple: 8 values become 8 / 3 * 3 = 6.
    materials.values.resize(materials.values.size() / 3 * 3);
    if (materials.values.empty()) {
        error = "the brush presets <" + materialsPath + "> hold no (tx1, tx2, material) triple";
        return std::nullopt;
    }
    tables.materials = std::move(materials.values);

    reportMismatch("rotations", tables.rotations, tables);
    reportMismatch("rotations_ramps", tables.rotationsRamps, tables);
    reportMismatch("rotations_collisions", tables.rotationsCollisions, tables);
    reportMismatch("collisions", tables.collisions, tables);
    reportMismatch("rotations_mirrored", tables.rotationsMirrored, tables);
    // These three tables are read by rotation and so are also checked shape by shape.
    // rotations_ramps is compared by file count only.
    reportRotationMismatch("rotations_collisions", tables.rotationsCollisions, tables);
    reportRotationMismatch("collisions", tables.collisions, tables);
    reportRotationMismatch("rotations_mirrored", tables.rotationsMirrored, tables);
    return tables;
}

// The pointer leads into this object's own table, so it must not outlive the object. Null means
// the shape has no table; a table without rotations gives an empty vector instead.
const std::vector<Vec3f>* ResourceTables::rotationsOf(int shape) const {
    if (shape < 0 || static_cast<std::size_t>(shape) >= rotations.size()) {
        return nullptr;
    }
    return &rotations[static_cast<std::size_t>(shape)];
}

// No value means that the shape or the rotation lies outside the table, which differs from a
// stored code of 0.
std::optional<int> ResourceTables::collisionCode(int shape, int rotation) const {
    return lookup(collisions, shape, rotation);
}

// Reads the rotations_collisions folder's table, not the one behind collisionCode.
std::optional<int> ResourceTables::footprintCode(int shape, int rotation) const {
    return lookup(rotationsCollisions, shape, rotation);
}
