#pragma once

#include "Platform/AtSpi/AtSpiObject.h"
#include "Services/Fields/VisualWritingContext.h"
#include "Services/Fields/WritingInsertionResult.h"
#include "Utilities/SerialQueue.h"

#include <QDateTime>
#include <QRectF>
#include <QUuid>
#include <functional>
#include <mutex>
#include <optional>

// Holds what was read off the screen of a canvas-like editor, which has no field to write into,
// and the consent under which it was read. Text is never put into such an editor: an accepted
// suggestion meant for one is turned away, so the user pastes it themselves.
class VisualWritingReader {
public:
    // One reading of a canvas-like editor.
    struct Observation {
        QUuid id;
        qint32 pid = 0;
        quint32 window = 0;
        QRectF windowFrame;
        AtSpiObject focus;
        // The part of the window taken as the writing canvas.
        QRectF canvas;
        VisualWritingContext context;
        QString header;
        // The input revision and the last click when it was read: any input since makes it stale.
        quint64 revision = 0;
        QDateTime clicked;
        QDateTime read;
        QUuid consent;
    };

    VisualWritingReader();

    static VisualWritingReader& shared();

    // Drops the kept observation and renews the consent, so nothing read before stays usable.
    // Any thread.
    void forget();
    std::optional<Observation> last() const;
    QUuid consent() const;

    // Completes with `notAttempted`, later and on the main thread, leaving the other app and the
    // clipboard alone.
    void insert(const QString& text, const Observation& observation,
                std::function<void(WritingInsertionResult)> completion);

private:
    SerialQueue queue_ {"no.kelmora.tarvik.visual-writing"};
    mutable std::mutex lock_;
    std::optional<Observation> last_;
    QUuid consent_ = QUuid::createUuid();
};
