#pragma once

#include "Services/Fields/TextRecognizer.h"

// Text recognition by Tesseract's line recogniser. Each thread keeps an engine of its own, as
// one engine must not be used by two threads at once.
class TesseractRecognizer : public TextRecognizer {
public:
    std::optional<std::vector<Recognized>> recognize(const QImage& image,
                                                     const QStringList& dictationLanguages) override;

    // The language packs Tesseract finds; empty when it finds none.
    static QStringList installedPacks();
};
