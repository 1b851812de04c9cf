/*
 * Builds a card record and spells its id from the same four numbers, in the order of the fields.
 */
#include "skill_record.h"

#include "logger.h"

SkillRecord SkillRecord::make(int amountIndex, int colorIndex, int typeIndex, int rangeIndex) {
    SkillRecord record{amountIndex, colorIndex, typeIndex, rangeIndex, {}};
    for (const int value : {amountIndex, colorIndex, typeIndex, rangeIndex}) {
        record.id += logger::zeroPad(value, 2);
        record.id += '_';
    }
    return record;
}
