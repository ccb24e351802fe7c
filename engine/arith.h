// Integer arithmetic of the physics and the rules: 16-bit words with 32-bit intermediates,
// divisions truncating towards zero.
#pragma once

#include <cstdint>

namespace engine {

// Truncating division to a 16-bit result. The tuning entry can set a divisor word to 0,
// which the machine the tables were made for would answer with a fault: here a zero
// divisor counts as 1 (the smallest divisor the entry can otherwise give). A quotient that
// does not fit in 16 bits saturates.
constexpr int16_t div_trunc16(int32_t numerator, int32_t divisor) {
    if (divisor == 0) divisor = 1;
    if (divisor == -1 && numerator == INT32_MIN) return INT16_MAX;
    const int32_t q = numerator / divisor;
    return int16_t(q > INT16_MAX ? INT16_MAX : q < INT16_MIN ? INT16_MIN : q);
}

}  // namespace engine
