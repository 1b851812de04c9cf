#pragma once

#include <string>

// One skill card: the four small numbers that describe a kind of shot, and its id text.
struct SkillRecord {
    int amountIndex = 0;
    int colorIndex = 0;
    int typeIndex = 0;
    int rangeIndex = 0;
    // The four values as amount, colour, type, range, each two digits and "_"; empty for a record
    // read from a booster or an empty slot.
    std::string id;

    // The record with its id text, such as 02_00_04_01_.
    static SkillRecord make(int amountIndex, int colorIndex, int typeIndex, int rangeIndex);

    bool operator==(const SkillRecord& other) const = default;
};
