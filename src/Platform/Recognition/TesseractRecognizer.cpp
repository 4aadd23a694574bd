#include "Platform/Recognition/TesseractRecognizer.h"

#include "Platform/Recognition/TesseractLanguages.h"

#include <memory>
#include <omp.h>
#include <string>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace {

// Screen captures carry no resolution; this is what a desktop screen shows.
constexpr int screenDotsPerInch = 96;

struct Engine {
    // The library splits its work across as many threads as there are processors, each waiting on
    // the others; on a busy machine that takes many times as long as one thread does. Sized by
    // the processors left free, a reading stays within its seconds. Set per thread, so dictation's
    // own threads are untouched.
    Engine() { omp_set_dynamic(1); }

    tesseract::TessBaseAPI api;
    std::string languages;
    bool isReady = false;
};

// Trims white space and line breaks (a line ends in one, a paragraph's last line in two).
QString lineText(tesseract::ResultIterator& lines)
{
    const std::unique_ptr<char[]> text(lines.GetUTF8Text(tesseract::RIL_TEXTLINE));
    return text ? QString::fromUtf8(text.get()).trimmed() : QString();
}

}

QStringList TesseractRecognizer::installedPacks()
{
    static const QStringList packs = [] {
        QStringList found;
        tesseract::TessBaseAPI probe;
        if (probe.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) == 0) {
            std::vector<std::string> languages;
            probe.GetAvailableLanguagesAsVector(&languages);
            for (const std::string& language : languages) {
                found.append(QString::fromStdString(language));
            }
        }
        return found;
    }();
    return packs;
}

std::optional<std::vector<TextRecognizer::Recognized>>
TesseractRecognizer::recognize(const QImage& image, const QStringList& dictationLanguages)
{
    thread_local Engine engine;
    const std::string languages = TesseractLanguages::chosen(dictationLanguages, installedPacks()).toStdString();
    if (!engine.isReady || engine.languages != languages) {
        engine.api.End();
        engine.isReady = engine.api.Init(nullptr, languages.c_str(), tesseract::OEM_LSTM_ONLY) == 0;
        engine.languages = languages;
        if (!engine.isReady) {
            return std::nullopt;
        }
    }
    // The library's default takes the whole image as one block of text.
    engine.api.SetPageSegMode(tesseract::PSM_AUTO);
    const QImage pixels = image.convertToFormat(QImage::Format_RGB888);
    engine.api.SetImage(pixels.constBits(), pixels.width(), pixels.height(), 3, int(pixels.bytesPerLine()));
    engine.api.SetSourceResolution(screenDotsPerInch);
    if (engine.api.Recognize(nullptr) != 0) {
        engine.api.Clear();
        return std::nullopt;
    }
    std::vector<Recognized> recognized;
    const std::unique_ptr<tesseract::ResultIterator> lines(engine.api.GetIterator());
    if (lines && !lines->Empty(tesseract::RIL_TEXTLINE)) {
        do {
            const QString text = lineText(*lines);
            int left = 0;
            int top = 0;
            int right = 0;
            int bottom = 0;
            if (text.isEmpty() || !lines->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom)) {
                continue;
            }
            recognized.push_back(Recognized {text, QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)),
                                             lines->Confidence(tesseract::RIL_TEXTLINE) / 100.0});
        } while (lines->Next(tesseract::RIL_TEXTLINE));
    }
    engine.api.Clear();
    return recognized;
}
