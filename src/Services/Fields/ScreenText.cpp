#include "Services/Fields/ScreenText.h"

#include "Platform/Recognition/TesseractRecognizer.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Services/Companion/WrittenText.h"
#include "Services/Fields/ReadingOrder.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Fields/TextRecognizer.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/TextMetrics.h"

namespace {

constexpr double lowestConfidence = 0.4;
constexpr qsizetype describedMinimumWords = 3;

qreal area(const QRectF& rect)
{
    return rect.width() * rect.height();
}

bool isMostlyInside(const QRectF& frame, const QRectF& excluded)
{
    if (frame.width() <= 0 || frame.height() <= 0) {
        return false;
    }
    const QRectF overlap = frame.intersected(excluded);
    return !overlap.isEmpty() && area(overlap) >= area(frame) / 2;
}

}

ScreenText::ScreenText(ScreenCapture& capture, TextRecognizer& recognizer, DefaultsStore& defaults,
                       FrontProcess frontProcess, Clock clock, double recognitionLimit)
    : capture_(capture)
    , recognizer_(recognizer)
    , defaults_(defaults)
    , frontProcess_(std::move(frontProcess))
    , clock_(std::move(clock))
    , recognitionLimit_(recognitionLimit)
{
}

ScreenText& ScreenText::shared()
{
    static TesseractRecognizer recognizer;
    static ScreenText screenText(X11WindowCapture::shared(), recognizer, AppEnvironment::defaults(),
                                 [] { return FrontApplication::shared().processIdentifier(); });
    return screenText;
}

bool ScreenText::isEnabled() const
{
    return defaults_.boolValue(ScreenTextSwitch::settingKey);
}

bool ScreenText::isPermitted() const
{
    return capture_.isAvailable();
}

bool ScreenText::isAllowed() const
{
    return isEnabled() && isPermitted();
}

std::optional<ScreenCapture::Window> ScreenText::frontWindow(qint64 processIdentifier)
{
    return capture_.frontWindow(processIdentifier);
}

std::optional<ScreenCapture::Image> ScreenText::capture(quint32 window)
{
    ScreenCapture& capture = capture_;
    const auto captured = capturing_.run(captureLimitSeconds, [&capture, window] { return capture.capture(window); });
    return captured ? *captured : std::nullopt;
}

std::optional<std::vector<ScreenText::Line>> ScreenText::lines(qint64 processIdentifier, bool fresh)
{
    if (!isAllowed()) {
        return std::nullopt;
    }
    const std::optional<ScreenCapture::Window> window = frontWindow(processIdentifier);
    if (!window) {
        return std::nullopt;
    }
    std::lock_guard reading(readLock_);
    if (!fresh) {
        std::lock_guard cached(lock_);
        if (cache_ && cache_->window == window->id && cache_->frame == window->frame
            && clock_() - cache_->read < reuseLimit) {
            return cache_->lines;
        }
    }
    const std::optional<ScreenCapture::Image> captured = capture(window->id);
    if (!captured) {
        return std::nullopt;
    }
    std::optional<std::vector<Line>> recognized = recognize(captured->image, captured->bounds);
    if (!recognized) {
        return std::nullopt;
    }
    std::lock_guard cached(lock_);
    cache_ = Reading {window->id, window->frame, clock_(), *recognized};
    return recognized;
}

QString ScreenText::describe(const std::vector<Line>& lines, const std::optional<QRectF>& excluding)
{
    std::vector<Line> kept;
    for (const Line& line : lines) {
        if (WrittenText::wordCount(line.text) >= describedMinimumWords
            && !(excluding && isMostlyInside(line.frame, *excluding))) {
            kept.push_back(line);
        }
    }
    QStringList texts;
    for (const Line& line : ReadingOrder::sorted(std::move(kept), [](const Line& line) { return line.frame; })) {
        texts.append(line.text);
    }
    return texts.join(QLatin1Char('\n'));
}

QString ScreenText::fillingIn(const QString& text, qint64 processIdentifier, const std::optional<QRectF>& field,
                              bool fresh)
{
    if (!isAllowed() || WrittenText::wordCount(text) > fillingMaximumWords) {
        return text;
    }
    const std::optional<std::vector<Line>> found = lines(processIdentifier, fresh);
    if (!found) {
        return text;
    }
    const QString described = describe(*found, field);
    return WrittenText::wordCount(described) > WrittenText::wordCount(text)
        ? TextMetrics::lastGraphemes(described, fillingLimit)
        : text;
}

std::optional<ScreenText::Frame> ScreenText::frame(qint64 processIdentifier)
{
    if (!isAllowed() || frontProcess_() != processIdentifier) {
        return std::nullopt;
    }
    const std::optional<ScreenCapture::Window> before = frontWindow(processIdentifier);
    if (!before) {
        return std::nullopt;
    }
    std::optional<ScreenCapture::Image> captured = capture(before->id);
    if (!captured || frontProcess_() != processIdentifier) {
        return std::nullopt;
    }
    const std::optional<ScreenCapture::Window> after = frontWindow(processIdentifier);
    if (!after || after->id != before->id || after->frame != before->frame) {
        return std::nullopt;
    }
    return Frame {before->id, captured->bounds, std::move(captured->image)};
}

std::optional<std::pair<QImage, QRectF>> ScreenText::Frame::cropped(const QRectF& rect) const
{
    if (bounds.width() <= 0 || bounds.height() <= 0 || !bounds.contains(rect)) {
        return std::nullopt;
    }
    const qreal sx = image.width() / bounds.width();
    const qreal sy = image.height() / bounds.height();
    const QRect pixels = QRectF(sx * (rect.left() - bounds.left()), sy * (rect.top() - bounds.top()), sx * rect.width(),
                                sy * rect.height())
                             .toAlignedRect();
    if (!image.rect().contains(pixels)) {
        return std::nullopt;
    }
    const QImage cut = image.copy(pixels);
    if (cut.isNull()) {
        return std::nullopt;
    }
    return std::pair {cut,
                      QRectF(bounds.left() + pixels.left() / sx, bounds.top() + pixels.top() / sy, pixels.width() / sx,
                             pixels.height() / sy)};
}

std::optional<std::vector<ScreenText::Line>> ScreenText::recognize(const QImage& image, const QRectF& screen)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    TextRecognizer& recognizer = recognizer_;
    const std::optional<Recognition> finished =
        recognizing_.run(recognitionLimit_, [&recognizer, image, languages = dictationLanguages(defaults_)] {
            return recognizer.recognize(image, languages);
        });
    const Recognition recognized = finished ? *finished : std::nullopt;
    if (!recognized) {
        return std::nullopt;
    }
    const qreal sx = screen.width() / image.width();
    const qreal sy = screen.height() / image.height();
    std::vector<Line> lines;
    for (const TextRecognizer::Recognized& found : *recognized) {
        if (found.confidence >= lowestConfidence) {
            lines.push_back(Line {found.text,
                                  QRectF(screen.left() + found.box.x() * sx, screen.top() + found.box.y() * sy,
                                         found.box.width() * sx, found.box.height() * sy)});
        }
    }
    return lines;
}

void ScreenText::forget()
{
    std::lock_guard cached(lock_);
    cache_.reset();
}

bool ScreenText::holdsReading() const
{
    std::lock_guard cached(lock_);
    return cache_.has_value();
}

QStringList ScreenText::dictationLanguages(const DefaultsStore& defaults)
{
    QStringList languages {defaults.stringValue(QStringLiteral("transcriptionLanguage")).value_or(QString()).trimmed()};
    for (const QString& piece : defaults.stringValue(QStringLiteral("selectedTranscriptionLanguages"))
                                    .value_or(QString())
                                    .split(QLatin1Char(','))) {
        if (!piece.isEmpty()) {
            languages.append(piece.trimmed());
        }
    }
    return languages;
}
