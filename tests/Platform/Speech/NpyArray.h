#pragma once

#include <QString>
#include <cstddef>
#include <vector>

// A float32 array from a numpy .npy file (format 1.0, C order), as the speech fixtures store them.
struct NpyArray {
    std::vector<std::size_t> shape;
    std::vector<float> values;

    static NpyArray load(const QString& path);
};
