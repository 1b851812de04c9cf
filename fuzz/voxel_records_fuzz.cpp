// Voxel records as the server sends them and table text as res/ holds it: the
// input is read as a run of build messages (eight record characters, then a
// cell), and the map they build is then asked every geometry question at
// points taken from the same bytes, NaN and infinities included.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "bridge.h"
#include "number_list.h"

namespace {

ResourceTables fuzzTables() {
    ResourceTables tables;
    // One shape per collision code, upright and flipped, with every footprint.
    for (int code = 0; code <= 140; ++code) {
        tables.shapes.push_back("shape");
        tables.rotations.push_back({Vec3f{}, Vec3f{180, 0, 0}});
        tables.collisions.push_back({code, code + 100});
        tables.rotationsCollisions.push_back({code % 15, (code + 7) % 15});
        tables.rotationsMirrored.push_back({1, 0});
        tables.rotationsRamps.push_back({});
    }
    tables.tx1Files.assign(16, "tx1");
    tables.tx2Files.assign(16, "tx2");
    tables.materials = {1, 0, 1};
    return tables;
}

float floatAt(std::string_view bytes, std::size_t& offset) {
    float value = 0.0f;
    if (offset + sizeof value <= bytes.size()) {
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        offset += sizeof value;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)NumberList::readInts(bytes, 137);
    (void)NumberList::readFloats(bytes, 48);

    static const ResourceTables tables = fuzzTables();
    bridge map(8, 4, 1, tables);
    std::size_t offset = 0;
    while (offset + 11 <= bytes.size() && bytes[offset] != '#') {
        const std::optional<VoxelRecord> record = bridge::decodeVoxel(bytes.substr(offset, 8));
        if (record) {
            // A record that decodes encodes back to the same digits, lowercase.
            const std::string text = record->encode();
            if (VoxelRecord::decode(text) != record) {
                __builtin_trap();
            }
            const Vec3i cell{static_cast<signed char>(bytes[offset + 8]),
                             static_cast<unsigned char>(bytes[offset + 9]),
                             static_cast<signed char>(bytes[offset + 10])};
            map.createVoxel(cell, *record, (bytes[offset + 8] & 1) != 0);
        }
        offset += 11;
    }
    offset += 1;
    while (offset + 24 <= bytes.size()) {
        const Vec3f from{floatAt(bytes, offset), floatAt(bytes, offset), floatAt(bytes, offset)};
        Vec3f to{floatAt(bytes, offset), floatAt(bytes, offset), floatAt(bytes, offset)};
        float distance = 0.0f;
        (void)map.groundHeight(from);
        (void)map.isInsideSolid(from);
        (void)map.isNearGround(from, 0.01f);
        (void)map.findGroundCell(map.worldToGrid(from));
        (void)map.hasLineOfSight(from, to, 12, distance);
        (void)map.tryStepMove(from, to, {{0, 1.3f, 0}}, 1.5f, 0.4f);
        (void)map.canStep(map.worldToGrid(from), map.worldToGrid(to), false);
        (void)bridge::yawBetween(from.x, from.z, to.x, to.z);
    }
    return 0;
}
