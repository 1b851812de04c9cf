/*
 * Formats a vector in the classic locale, so the decimal point does not follow the global one.
 */
#include "vec3f.h"

#include <locale>
#include <sstream>

std::string Vec3f::toString() const {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "x <" << x << "> y <" << y << "> z <" << z << ">";
    return text.str();
}
