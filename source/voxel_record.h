#pragma once

#include <optional>
#include <string>
#include <string_view>

// One map cell as the layers and the game protocol carry it: eight hexadecimal
// digits, one per field, the last packing extra3 * 4 + extra4. All zero is the
// empty cell.
struct VoxelRecord {
    static constexpr int kTextLength = 8;

    int shape = 0;
    int rotation = 0;
    int tx1 = 0;
    int tx2 = 0;
    // 0 to 2 solid, 3 water, 4 turret marker, 5 nexus marker, 6 to 15 not solid.
    int material = 0;
    int extra1 = 0;
    int extra2 = 0;
    int extra3 = 0;
    int extra4 = 0;

    static constexpr int kWaterMaterial = 3;
    static constexpr int kTurretMarker = 4;
    static constexpr int kNexusMarker = 5;

    bool operator==(const VoxelRecord& other) const = default;

    bool isEmpty() const { return *this == VoxelRecord{}; }
    // Blocks walking and sight.
    bool isSolid() const { return !isEmpty() && material < kWaterMaterial; }

    // Lowercase digits; a field outside 0 to 15 takes all the digits it needs.
    std::string encode() const;
    // The first eight characters as hexadecimal digits of either case; nothing
    // when the text is shorter or one of them is not a digit.
    static std::optional<VoxelRecord> decode(std::string_view text);

    // "shape <1> rotation <0> tx1 <2> tx2 <0> material <1>"; the extras are not shown.
    std::string toString() const;
};
