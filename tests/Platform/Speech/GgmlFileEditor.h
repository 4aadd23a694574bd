#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A ggml Whisper file taken apart, to be changed and written back: the tests' way to make
// quantised variants and malformed files from the generator's models. It trusts its input.
class GgmlFileEditor {
public:
    struct Record {
        std::int32_t type;
        std::vector<std::int32_t> dimensions; // innermost first, as stored
        std::string name;
        std::vector<std::byte> data;
    };

    static GgmlFileEditor load(const QString& path);

    std::uint32_t magic = 0;
    std::array<std::int32_t, 11> hyperParameters {};
    std::int32_t melBands = 0;
    std::int32_t melBins = 0;
    std::vector<float> melFilters;
    std::vector<std::string> tokens;
    std::vector<Record> records;

    Record& record(const std::string& name);
    std::vector<std::byte> bytes() const;
    void write(const QString& path) const;

    // Where each record's header starts in bytes(), for damaging exactly those fields.
    std::vector<std::size_t> recordOffsets() const;
    std::size_t vocabularyOffset() const;
};
