#pragma once

#include "Services/Fields/ScreenCapture.h"
#include "Services/Fields/TextRecognizer.h"
#include "Utilities/BoundedCall.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class DefaultsStore;

// Reads the text an app's front window shows, for editors that give too little of it to
// accessibility: one window is captured and its lines recognised, with their places on screen.
// Only while screen reading is switched on and the screen can be captured; nothing is written
// anywhere. Called from background threads; a reading blocks for the capture and recognition.
class ScreenText {
public:
    struct Line {
        QString text;
        // Screen coordinates, origin at the top left.
        QRectF frame;

        bool operator==(const Line&) const = default;
    };

    // A checked capture of a window, for recognising only a part of it.
    struct Frame {
        quint32 window = 0;
        QRectF bounds;
        QImage image;

        // The part of the image that shows `rect`, widened to whole pixels, with the screen
        // rectangle it really shows; nothing unless `rect` lies inside the bounds.
        std::optional<std::pair<QImage, QRectF>> cropped(const QRectF& rect) const;
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using FrontProcess = std::function<std::optional<qint64>()>;

    static constexpr auto reuseLimit = std::chrono::seconds(30);
    static constexpr auto captureLimitSeconds = 2.5;
    // Recognition of a large window takes a few seconds on a loaded machine; past this it is stuck.
    static constexpr auto recognitionLimitSeconds = 10.0;
    static constexpr qsizetype fillingMaximumWords = 19;
    static constexpr qsizetype fillingLimit = 6000;

    ScreenText(ScreenCapture& capture, TextRecognizer& recognizer, DefaultsStore& defaults, FrontProcess frontProcess,
               Clock clock = std::chrono::steady_clock::now, double recognitionLimit = recognitionLimitSeconds);

    static ScreenText& shared();

    bool isEnabled() const;
    bool isPermitted() const;
    bool isAllowed() const;

    // The lines of the process's front window in the recogniser's order. A reading of the same
    // window at the same place under 30 s old is reused unless `fresh` is set. Nothing when
    // reading is not allowed, there is no such window, or capture or recognition fails.
    std::optional<std::vector<Line>> lines(qint64 processIdentifier, bool fresh);
    // The lines of at least three words, less those mostly inside `excluding`, in reading order,
    // one a line.
    static QString describe(const std::vector<Line>& lines, const std::optional<QRectF>& excluding);
    // The window's screen text when the text around a field is thin and the screen says more;
    // else the text itself.
    QString fillingIn(const QString& text, qint64 processIdentifier, const std::optional<QRectF>& field, bool fresh);
    // The front window of the process captured while the process stays in front and the window
    // neither changes nor moves; nothing otherwise.
    std::optional<Frame> frame(qint64 processIdentifier);
    // The lines recognised in an image that shows `screen`; nothing when the recognition fails or
    // runs out of time.
    std::optional<std::vector<Line>> recognize(const QImage& image, const QRectF& screen);
    std::optional<ScreenCapture::Window> frontWindow(qint64 processIdentifier);
    // Drops the kept reading, so the next one captures again.
    void forget();
    bool holdsReading() const;

    // The dictation language followed by the selected ones, as stored.
    static QStringList dictationLanguages(const DefaultsStore& defaults);

private:
    struct Reading {
        quint32 window = 0;
        QRectF frame;
        std::chrono::steady_clock::time_point read;
        std::vector<Line> lines;
    };

    using Recognition = std::optional<std::vector<TextRecognizer::Recognized>>;

    std::optional<ScreenCapture::Image> capture(quint32 window);

    ScreenCapture& capture_;
    TextRecognizer& recognizer_;
    DefaultsStore& defaults_;
    FrontProcess frontProcess_;
    Clock clock_;
    double recognitionLimit_;
    mutable std::mutex lock_;
    std::optional<Reading> cache_;
    std::mutex readLock_;
    // One capture at a time: one stuck in the X server must not pile up more behind it.
    BoundedCall<std::optional<ScreenCapture::Image>> capturing_ {"no.kelmora.tarvik.screen-capture"};
    // One recognition at a time, for the same reason: a stuck one is left to finish on its own.
    BoundedCall<Recognition> recognizing_ {"no.kelmora.tarvik.text-recognition"};
};
