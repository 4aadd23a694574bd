#pragma once

#include "Models/RawValue.h"
#include "Services/Fields/ScreenText.h"

#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class WritingField;

// The text before and after the place where a screen draft goes, and where that text came from:
// read from the field and confirmed by the screen, or taken off the screen at a place the user
// confirmed.
struct ScreenDraftInsertion {
    enum class Source { accessibility, confirmedScreen };

    QString before;
    QString after;
    Source source = Source::accessibility;

    bool operator==(const ScreenDraftInsertion&) const = default;

    // The sentence that tells the user where the draft continues.
    QString hint() const;

    // The text around the field's bare caret, at most 4000 UTF-16 units before it and 2000 after,
    // when the caret stands inside the canvas, the field holds still between two readings, and the
    // one screen line at the caret shows the same text. Reads only the field; nothing on any doubt.
    static std::optional<ScreenDraftInsertion> read(const WritingField& field, const QRectF& canvas,
                                                    const std::vector<ScreenText::Line>& lines);
    // Whether the one screen line at the caret splits, somewhere, into an end of `before` and a
    // start of `after`, or ends `before` whole. Characters compare as the user sees them, so an
    // accent the screen does not show is a difference; spaces and tabs at the split are not.
    static bool agrees(const QString& before, const QString& after, const QRectF& caret,
                       const std::vector<ScreenText::Line>& lines);
};

QString toRaw(ScreenDraftInsertion::Source source);
template <>
std::optional<ScreenDraftInsertion::Source> fromRaw<ScreenDraftInsertion::Source>(const QString& raw);
