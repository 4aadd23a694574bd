#pragma once

#include "Utilities/Json.h"

#include <QDateTime>
#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct WritingLook;

// The writing companion's text rules: which kind of suggestion fits a reading of the field and the
// small text tests behind that choice, the secret redaction that text read from other apps goes
// through, the request sent to the model, and the cleaning of its reply. Pure functions of their
// arguments, apart from the spelling languages, worked out once per process.
namespace WritingSuggestions {

// What a suggestion does; "no kind" (nothing) means none is to be asked for.
enum class Kind {
    draft, // continue the text at the caret
    reply, // write a whole reply into an empty field
    rewrite, // replace the selected text
};
// The case name, as the request input names the task.
QString toRaw(Kind kind);

// The kind of suggestion that fits the reading, or none. `forced` when the user asked for one (the
// draft shortcut, the dictation key), false as the user types.
std::optional<Kind> kind(const WritingLook& look, bool forced);

// The character classes the text rules share. Each takes one user-visible character (a grapheme
// cluster) and judges it by its code points as noted.
// Unicode White_Space of the first code point; line breaks included.
bool isWhiteSpace(const QString& character);
// A line feed to carriage return, U+0085, U+2028 or U+2029 first, so "\r\n" is one line break.
bool isLineBreak(const QString& character);
// Every code point is one of `invisibles()`.
bool isInvisible(const QString& character);
// Every code point is a box-drawing or block element (U+2500 to U+259F), as terminal programs
// draw around their input line.
bool isFrame(const QString& character);
// A letter or a number: what words are made of.
bool isWordCharacter(const QString& character);
bool isSpaceOrTab(const QString& character);
// The character is a single UTF-16 unit found in `set`.
bool isOneOf(const QString& character, const QString& set);

// Nothing but white space, line breaks and invisibles; the empty text is blank.
bool isBlank(const QString& text);

// Whether the last non-empty line reads as prose rather than a command, code or a path: at least
// four words from its first letter on, no option or code character, three in four plain words.
bool looksLikeProse(const QString& text);

// Whether the field holds enough for an as-you-type continuation: the caret ends a paragraph of a
// prose-like field, and the text before it, the nearby text or a document's title says enough.
bool hasEnoughToDraft(const WritingLook& look);

// A terminal's caret line split at its prompt.
struct TerminalPrompt {
    QString line; // the caret's line up to the caret
    QString typed; // what follows the frame, white space and prompt marks at its start
    QString above; // everything before the line, its line break included

    bool operator==(const TerminalPrompt&) const = default;
};
TerminalPrompt terminalPrompt(const QString& before);
// Whether a terminal line begins, after its frame, with an input prompt mark that stands alone.
bool hasTerminalInputPrompt(const QString& line);

// A word test: whether the system spell checker accepts the text as one word.
using WordTest = std::function<bool(const QString&)>;

// The spell checker's dictionaries for the user's preferred languages, at most four: each
// preferred language by its full code ("en_GB"), else its base code ("en"), "no" and "nb" standing
// in for each other. With none of them installed, the locale's dictionary, else the first English
// one.
QStringList spellingLanguages(const QStringList& available, const QStringList& preferred, const QString& localeName);
// The list for this process, worked out at the first call. Main thread only (the spell checker).
const QStringList& spellingLanguages();
// Whether one of the spelling languages knows the word. Main thread only.
bool isKnownWord(const QString& word);

// Whether `right` goes on with the word `left` began, so the two are joined without a space:
// digits go on with digits; a capital after a small letter, or a number beside letters, starts
// anew; otherwise only when the joined text is a word and the two are not each words of their own.
bool continuesWord(const QString& left, const QString& right, const WordTest& isWord);

// The user's full name from the account (the part of the passwd comment before its first ","),
// trimmed; nothing when the account gives none. For prompts, and to drop the writer from
// recipient lists.
std::optional<QString> writerName();
// The name in an account's passwd comment: its part before the first ",", trimmed; the office and
// phone numbers that may follow never go out.
std::optional<QString> writerNameFrom(const QString& accountComment);

// Characters that show nothing but may sit in a field's text: the zero-width space, non-joiner
// and joiner, the word joiner and the byte-order mark.
const QString& invisibles();
// The text without white space, line breaks and invisibles at either end.
QString trimmingInvisibles(const QString& text);

// The ending of a long text that fits `limit` user-visible characters, started after a line
// break near its beginning or else after a white space, so it never opens mid-line or mid-word
// when it can help it; empty when the tail holds no white space at all.
QString ending(const QString& text, qsizetype limit);

// Text read from other apps leaves the machine (for a language model) or is handed on for
// learning only after every span that looks like a password, key or token is replaced by
// "[hidden]".
QString redactingSecrets(const QString& text);
// Texts read side by side (before and after the caret, the lines of a conversation): a secret cut
// in two by the seam between neighbours is hidden in both, each part by its own marker.
QStringList redactingSecrets(const QStringList& texts);

// The two answers with which the model declines to suggest; each must be its whole reply.
enum class Abstention {
    insufficientContext,
    nothingToAdd,
};
// The marker text ("[TARVIK_NOTHING_TO_ADD]").
QString toRaw(Abstention abstention);

// The fixed instruction text of every suggestion request.
const QString& instructions();

// One knowledge note as the request shows it.
struct Note {
    QString kind; // the note kind's case name
    QString subject;
    QString text;
    // The scope's label ("For Anna", "In Mail"); nothing for a note that holds generally.
    std::optional<QString> scope;

    bool operator==(const Note&) const = default;
};
// An object with sorted keys: "for" (only when scoped), "kind", "subject", "text".
void to_json(Json::json& j, const Note& note);

// The input document of a suggestion request: a compact JSON object whose keys keep the order the
// model reads them in, texts from other apps redacted. When it and the instructions outgrow
// `budget` UTF-8 bytes it is shortened, up to seven times: half the notes (general ones go first),
// half the style lines, a third of the text before the insertion point and of the nearby text.
// Nothing when it cannot be encoded or still does not fit.
std::optional<QString> input(const WritingLook& look, Kind kind, const std::vector<Note>& notes,
                             const QStringList& style, const std::optional<QString>& measured,
                             const std::optional<QString>& writer, bool asked, const QDateTime& now, qsizetype budget);

// A compact JSON object with the present pairs in the given order; nested objects keep sorted keys,
// "/" is not escaped and text beyond ASCII is written as UTF-8. Nothing when a value cannot be
// encoded.
std::optional<QString> orderedJSON(const std::vector<std::pair<QString, std::optional<Json::json>>>& pairs);

// The abstention the reply gives, or nothing for an ordinary reply. Reasoning, code fences and
// wrapping quotes are looked past. Throws LLMPostProcessingError: invalidResponse for a reply
// that is empty once cleaned, rejectedOutput for one that holds a marker but is not exactly one.
std::optional<Abstention> abstention(const QString& reply);

// Punctuation a rewrite or a suggestion must not double: . , ; : ! ? and the ellipsis.
bool isTrailingMark(const QString& character);

// The model's reply as the text to offer, or nothing when nothing usable is left: reasoning,
// fences and quotes stripped, a draft's echo of the text around the caret removed and its join
// with that text fitted, kept on one line for a terminal prompt (`oneLine`), its length bounded.
// `screenContinuation` when the draft continues text read off the screen, whose text around the
// insertion point `before` and `after` then are.
std::optional<QString> clean(const QString& reply, Kind kind, const QString& before, const QString& after,
                             const QString& selected, bool oneLine, bool screenContinuation,
                             const WordTest& isWord = isKnownWord);

// The draft fitted between the text before and after the caret: the word the user is typing
// finished rather than repeated, and a space where the texts would otherwise run together.
QString joining(const QString& suggestion, const QString& before, const QString& after, const WordTest& isWord);

// What is still to come of a shown suggestion after the user typed `typed` of it; nothing when the
// typing left it or used it up.
std::optional<QString> remainder(const QString& shown, const QString& typed);
// The first sentence, or paragraph, of a suggestion with its leading white space, for partial
// acceptance; nothing when the suggestion holds only white space.
std::optional<QString> nextSentence(const QString& text);
std::optional<QString> nextParagraph(const QString& text);
// Whether taking `part`, a beginning of `text`, would still leave something other than white space
// to take; false when there is no part.
bool leavesMore(const std::optional<QString>& part, const QString& text);

// Where a panel of `panelSize` beside the caret goes, in screen coordinates with y growing
// downward: its top edge `gap` below the caret, or its bottom edge `gap` above it when it would
// reach below the screen's usable area, and 12 to the left of the caret; kept 4 inside the left
// and right edges and within the top and bottom ones, the top edge winning for a panel taller
// than the area. Rounded to whole points.
QPoint panelOrigin(const QRectF& caret, const QSizeF& panelSize, const QRectF& visibleFrame, qreal gap);

}
