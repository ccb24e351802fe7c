// The launcher's sound effects, synthesised: 8-bit signed samples at 11000 Hz, one per
// effect number 0-24.
#pragma once

#include <cstdint>
#include <vector>

namespace launcher {

constexpr int kSampleCount = 25;
constexpr int kSampleRate = 11000;

std::vector<std::vector<int8_t>> synthesise_samples();

}  // namespace launcher
