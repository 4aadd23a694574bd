#pragma once

#include "Platform/AtSpi/AtSpiObject.h"
#include "Platform/AtSpi/WritingFocus.h"
#include "Services/Fields/ScreenDraftInsertion.h"
#include "Services/Fields/ScreenDraftLayout.h"

#include <QRectF>
#include <QString>
#include <QUuid>
#include <chrono>
#include <optional>
#include <vector>

// What a screen reading of a canvas editor was made for: pasting into it later is only safe
// while all of it is still the same.
struct ScreenDraftTarget {
    qint64 pid = 0;
    quint32 window = 0;
    QRectF frame;
    // The app's active frame.
    AtSpiObject axWindow;
    WritingFocus focus;
    QRectF canvas;

    // The focus's pid is left out: the focus may be read through the whole desktop.
    bool matches(const ScreenDraftTarget& other) const;
};

// One reading of a canvas editor's text.
struct ScreenDraftReading {
    // Kept when the same target shows the same text again under the same consent.
    QUuid id;
    // Fresh for every reading; a paste uses it up.
    QUuid authorization;
    ScreenDraftTarget target;
    // The canvas lines in reading order, one a line; never empty.
    QString text;
    quint64 revision = 0;
    std::chrono::steady_clock::time_point read;
    QUuid consent;
    std::optional<ScreenDraftLayout> layout;
    std::optional<ScreenDraftInsertion> insertion;

    // Where the caret of a reading is reported: near the canvas's top-left corner.
    QRectF anchor() const;
};

// The last few readings under one consent, so that reading an unchanged canvas again keeps its id.
class ScreenDraftRecovery {
public:
    static constexpr qsizetype limit = 5;
    static constexpr auto maximumAge = std::chrono::seconds(900);

    // The new reading, or nothing for an empty text.
    std::optional<ScreenDraftReading> observation(const ScreenDraftTarget& target, const QString& text,
                                                  quint64 revision, const QUuid& consent,
                                                  std::chrono::steady_clock::time_point now,
                                                  std::optional<ScreenDraftLayout> layout,
                                                  std::optional<ScreenDraftInsertion> insertion);
    const std::vector<ScreenDraftReading>& recent() const { return recent_; }
    void clear() { recent_.clear(); }

private:
    std::vector<ScreenDraftReading> recent_;
};
