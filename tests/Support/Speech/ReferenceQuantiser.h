#pragma once

#include "Platform/Speech/GgmlType.h"

#include <cstddef>
#include <span>
#include <vector>

// ggml's reference quantisers, written from the block table, for making models of every type.
// values.size() must be a multiple of 32.
std::vector<std::byte> quantiseForTest(Speech::GgmlType type, std::span<const float> values);

// The largest error dequantising one block may show: one quantisation step, since the block's
// extreme value can be clamped by a full step in the signed types.
float quantisationTolerance(Speech::GgmlType type, std::span<const float> block);
