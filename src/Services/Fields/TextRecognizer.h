#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>
#include <optional>
#include <vector>

// Recognises the lines of text in an image. Any thread; each call blocks.
class TextRecognizer {
public:
    struct Recognized {
        QString text;
        // In the image's pixels, origin at the top left.
        QRect box;
        // From 0 to 1.
        double confidence = 0;
    };

    virtual ~TextRecognizer() = default;

    // `dictationLanguages` are the user's dictation language codes, such as "nb-NO" or "auto";
    // the recogniser uses those it has and falls back on its own choice. Nothing when it fails.
    virtual std::optional<std::vector<Recognized>> recognize(const QImage& image,
                                                             const QStringList& dictationLanguages) = 0;
};
