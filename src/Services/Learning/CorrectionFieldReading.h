#pragma once

#include "Services/Fields/TextGridScreen.h"
#include "Services/Learning/CorrectionPlace.h"

#include <QRectF>
#include <functional>
#include <optional>

class AtSpiClient;
class DefaultsStore;
class WritingField;
struct CorrectionSession;
struct CorrectionSpan;

// What stands between a followed span and the field it lives in: finding the paste, reading a
// terminal-like field as the text grid of its screen, the text the user kept, and where the field
// sits. Each reads the field through its own bounded calls and changes only the span it is given;
// all run on the correction-following queue.
namespace CorrectionFieldReading {

struct FieldScreen {
    TextGrid::Screen screen;
    // The screen line that holds the caret; none without a caret in the window.
    std::optional<qsizetype> cursorLine;
};

// Anchors the span's tracker on the paste; from the third look on it searches wider, and may
// switch the span to screen reading for good.
bool findPaste(CorrectionSpan& span, const WritingField& field);
// At most 24000 units around the caret; a longer field is read from the same start every time.
std::optional<FieldScreen> screen(const WritingField& field, CorrectionSpan& span);
// Holds box-drawing characters, as split terminal panes show.
bool looksLikeGrid(const QString& text);
// The text the user kept, from a last reading of the field when there is one.
std::optional<QString> finalText(CorrectionSpan& span, const WritingField* field);
// The field's window, rectangle and role; nothing when any of them cannot be read.
std::optional<CorrectionPlace> place(const WritingField& field, AtSpiClient& client);
// Symmetric: sizes alike and overlapping by at least half the smaller area.
bool occupiesSamePlace(const QRectF& first, const QRectF& second);

using PlaceReader = std::function<std::optional<CorrectionPlace>(const WritingField&)>;
// Whether following moves to a newly focused field, as when a web app re-creates its editor: the
// new field stands where the followed one was remembered, with the same role in the same window,
// and holds the session's oldest span. The old field is not asked: it is usually gone.
bool takesOver(const WritingField& field, CorrectionSession& session, const PlaceReader& placeOf);
// The user excluded the session's app from having its surroundings read; asked afresh each time.
bool isExcluded(const CorrectionSession& session, const DefaultsStore& defaults);

}
