// The dot-text fonts every table shares, read once for the table data compiler's tests.
#pragma once

#include <vector>

#include "tools/tablec/model.h"

inline const std::vector<tablec::Font>& shared_fonts() {
    static const std::vector<tablec::Font> f = tablec::parse_fonts(RZ_SOURCE_DIR "/display/fonts");
    return f;
}
