#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace pko {

// 32-bit arithmetic of the blank's geometry. A result that leaves 32 bits throws
// std::overflow_error and a zero divisor std::domain_error, instead of wrapping silently.

inline std::int32_t CheckedMultiply(std::int32_t a, std::int32_t b) {
    std::int32_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) throw std::overflow_error("32-bit product");
    return product;
}

inline std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("32-bit sum");
    return sum;
}

// Truncates toward zero.
inline std::int32_t CheckedDivide(std::int32_t a, std::int32_t b) {
    if (b == 0) throw std::domain_error("division by zero");
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1) {
        throw std::overflow_error("32-bit quotient");
    }
    return a / b;
}

}  // namespace pko
