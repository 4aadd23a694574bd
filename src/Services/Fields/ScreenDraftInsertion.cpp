#include "Services/Fields/ScreenDraftInsertion.h"

#include "Services/Fields/WritingField.h"
#include "Utilities/HorizontalSpace.h"
#include "Utilities/TextMetrics.h"

#include <QStringList>

namespace {

constexpr qsizetype hintLength = 90;
constexpr qsizetype unitsBefore = 4000;
constexpr qsizetype unitsAfter = 2000;
constexpr qreal widestCaret = 5;
constexpr qreal lowestCaret = 8;
constexpr qreal tallestCaret = 80;

// Whole user-visible characters in their composed form, so a plain "e" never matches one that
// carries a combining accent.
QStringList characters(const QString& text)
{
    return TextMetrics::graphemes(text.normalized(QString::NormalizationForm_C));
}

bool endsWith(const QStringList& text, const QStringList& end)
{
    return end.size() <= text.size() && std::equal(end.begin(), end.end(), text.end() - end.size());
}

bool startsWith(const QStringList& text, const QStringList& start)
{
    return start.size() <= text.size() && std::equal(start.begin(), start.end(), text.begin());
}

std::optional<QString> readRange(const WritingField& field, qsizetype location, qsizetype length)
{
    if (length == 0) {
        return QString();
    }
    const std::optional<QString> text = field.text(TextRange {location, length});
    return text && text->size() == length ? text : std::nullopt;
}

// The field's count when it shows text; a field with only its placeholder counts as empty.
std::optional<qsizetype> shownCount(const WritingField& field)
{
    const std::optional<qsizetype> count = field.characterCount();
    return count && *count > 0 ? count : std::nullopt;
}

}

QString toRaw(ScreenDraftInsertion::Source source)
{
    switch (source) {
    case ScreenDraftInsertion::Source::accessibility: return QStringLiteral("accessibility");
    case ScreenDraftInsertion::Source::confirmedScreen: return QStringLiteral("confirmedScreen");
    }
    return QString();
}

template <>
std::optional<ScreenDraftInsertion::Source> fromRaw<ScreenDraftInsertion::Source>(const QString& raw)
{
    return firstWithRaw<ScreenDraftInsertion::Source>(
        raw, {ScreenDraftInsertion::Source::accessibility, ScreenDraftInsertion::Source::confirmedScreen});
}

QString ScreenDraftInsertion::hint() const
{
    return before.isEmpty() ? QStringLiteral("Continue before \u201c") + TextMetrics::firstGraphemes(after, hintLength)
            + QStringLiteral("\u201d")
                            : QStringLiteral("Continue after \u201c") + TextMetrics::lastGraphemes(before, hintLength)
            + QStringLiteral("\u201d");
}

std::optional<ScreenDraftInsertion> ScreenDraftInsertion::read(const WritingField& field, const QRectF& canvas,
                                                               const std::vector<ScreenText::Line>& lines)
{
    if (field.isProtected() || !field.isEditable().value_or(true)) {
        return std::nullopt;
    }
    const std::optional<qsizetype> count = shownCount(field);
    if (!count) {
        return std::nullopt;
    }
    const std::optional<TextRange> selection = field.selectedRange();
    if (!selection || selection->length != 0 || selection->location < 0 || selection->location > *count) {
        return std::nullopt;
    }
    const qsizetype caretIndex = selection->location;
    const std::optional<QRectF> caret = field.caretBounds(caretIndex);
    if (!caret || !canvas.contains(*caret) || caret->width() <= 0 || caret->width() > widestCaret
        || caret->height() < lowestCaret || caret->height() > tallestCaret) {
        return std::nullopt;
    }
    const qsizetype beforeStart = std::max(qsizetype(0), caretIndex - unitsBefore);
    const std::optional<QString> before = readRange(field, beforeStart, caretIndex - beforeStart);
    if (!before) {
        return std::nullopt;
    }
    const std::optional<QString> after = readRange(field, caretIndex, std::min(*count - caretIndex, unitsAfter));
    if (!after) {
        return std::nullopt;
    }
    // The field must not have changed while it was read.
    if (shownCount(field) != count || field.selectedRange() != selection) {
        return std::nullopt;
    }
    if (!agrees(*before, *after, *caret, lines)) {
        return std::nullopt;
    }
    return ScreenDraftInsertion {*before, *after, Source::accessibility};
}

bool ScreenDraftInsertion::agrees(const QString& before, const QString& after, const QRectF& caret,
                                  const std::vector<ScreenText::Line>& lines)
{
    const qreal reach = caret.height() / 2;
    const ScreenText::Line* atCaret = nullptr;
    for (const ScreenText::Line& line : lines) {
        const bool overlapsVertically = line.frame.top() < caret.bottom() && line.frame.bottom() > caret.top();
        const bool reachesCaret =
            caret.center().x() >= line.frame.left() - reach && caret.center().x() <= line.frame.right() + reach;
        if (overlapsVertically && reachesCaret) {
            if (atCaret) {
                return false;
            }
            atCaret = &line;
        }
    }
    if (!atCaret || atCaret->text.isEmpty()) {
        return false;
    }
    const QStringList readBefore = characters(before.trimmed());
    const QStringList readAfter = characters(after.trimmed());
    const QString& shown = atCaret->text;
    // Every character boundary but the line's end, which the last check covers whole.
    std::vector<qsizetype> boundaries = TextMetrics::graphemeEnds(shown);
    boundaries.pop_back();
    boundaries.insert(boundaries.begin(), 0);
    for (const qsizetype boundary : boundaries) {
        if (endsWith(readBefore, characters(HorizontalSpace::trimmed(shown.left(boundary))))
            && startsWith(readAfter, characters(HorizontalSpace::trimmed(shown.mid(boundary))))) {
            return true;
        }
    }
    return endsWith(readBefore, characters(shown));
}
