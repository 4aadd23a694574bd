#pragma once

#include <QString>
#include <functional>
#include <optional>

// AT-SPI counts text positions in code points; the rest of the app counts UTF-16 units. These
// convert between the two over a text that begins at position 0 of the object's text, and put
// back the text of embedded objects, which the Text interface shows as U+FFFC.
namespace AtSpiTextOffsets {

// The UTF-16 index of a code-point offset into `text`; nothing when the text is shorter.
std::optional<qsizetype> utf16Index(const QString& text, qsizetype codePointOffset);
// The code-point offset of a UTF-16 index into `text`; an index inside a surrogate pair counts
// the pair as passed. Nothing when the text is shorter.
std::optional<qsizetype> codePointOffset(const QString& text, qsizetype utf16Index);

// The text with each U+FFFC replaced by what `embeddedText` answers for its code-point offset;
// a character for which it answers nothing stays as it is.
QString replacingEmbeddedObjects(const QString& text,
                                 const std::function<std::optional<QString>(qsizetype codePointOffset)>& embeddedText);

}
