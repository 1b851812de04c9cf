/*
 * Joins the cell's three coordinates into one labelled text.
 */
#include "vec3i.h"

std::string Vec3i::toString() const {
    return "x <" + std::to_string(x) + "> y <" + std::to_string(y) + "> z <" + std::to_string(z) + ">";
}
