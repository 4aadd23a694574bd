#include "Services/Companion/WritingSuggestions.h"
#include "Services/Observation/WritingLook.h"
#include "Utilities/IcuText.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <memory>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace WritingSuggestions {

namespace {

constexpr int mostAttempts = 8;

// "Monday 14 December 2026, 09:05" in the system's time zone. ICU formatters are not safe to
// share between threads, so each thread keeps its own.
QString timeText(const QDateTime& now)
{
    thread_local const std::unique_ptr<icu::SimpleDateFormat> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"EEEE d MMMM yyyy, HH:mm"),
                                                            icu::Locale("en_US_POSIX"), status);
        if (U_FAILURE(status)) {
            return std::unique_ptr<icu::SimpleDateFormat>();
        }
        made->adoptTimeZone(icu::TimeZone::createDefault());
        return made;
    }();
    if (!formatter) {
        return now.toString(QStringLiteral("dddd d MMMM yyyy, HH:mm"));
    }
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(now.toMSecsSinceEpoch()), text);
    return IcuText::fromIcu(text);
}

// The last two thirds of the text, in user-visible characters.
QString lastTwoThirds(const QString& text)
{
    return TextMetrics::lastGraphemes(text, TextMetrics::graphemeCount(text) * 2 / 3);
}

std::optional<Json::json> presentIf(bool present, const Json::json& value)
{
    return present ? std::optional(value) : std::nullopt;
}

std::optional<Json::json> whenGiven(const std::optional<QString>& value)
{
    return value ? std::optional<Json::json>(*value) : std::nullopt;
}

}

QString toRaw(Abstention abstention)
{
    switch (abstention) {
    case Abstention::insufficientContext: return QStringLiteral("[TARVIK_INSUFFICIENT_CONTEXT]");
    case Abstention::nothingToAdd: return QStringLiteral("[TARVIK_NOTHING_TO_ADD]");
    }
    return {};
}

void to_json(Json::json& j, const Note& note)
{
    j = Json::json::object({{"kind", note.kind}, {"subject", note.subject}, {"text", note.text}});
    if (note.scope) {
        j["for"] = *note.scope;
    }
}

std::optional<QString> orderedJSON(const std::vector<std::pair<QString, std::optional<Json::json>>>& pairs)
{
    std::string object = "{";
    try {
        for (const auto& [key, value] : pairs) {
            if (!value) {
                continue;
            }
            if (object.size() > 1) {
                object += ',';
            }
            constexpr auto strict = Json::json::error_handler_t::strict;
            object += Json::json(key).dump(-1, ' ', false, strict) + ':' + value->dump(-1, ' ', false, strict);
        }
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
    object += '}';
    return QString::fromStdString(object);
}

std::optional<QString> input(const WritingLook& look, Kind kind, const std::vector<Note>& notes,
                             const QStringList& style, const std::optional<QString>& measured,
                             const std::optional<QString>& writer, bool asked, const QDateTime& now, qsizetype budget)
{
    std::vector<Note> currentNotes = notes;
    std::stable_partition(currentNotes.begin(), currentNotes.end(),
                          [](const Note& note) { return note.scope.has_value(); });
    QStringList currentStyle = style;

    const QString selection = kind == Kind::rewrite ? look.selected : QString();
    const QStringList around = redactingSecrets(QStringList {look.draftBefore(), selection, look.draftAfter()});
    QString before = around.at(0);
    QString nearby = redactingSecrets(look.nearby);

    const MessageRecipients recipients = look.recipients.excluding(writer);
    const bool isScreen = look.textScope == WritingTextScope::screenContext;
    const QString task = isScreen && !look.screenInsertion ? QStringLiteral("screenDraft") : toRaw(kind);
    const std::optional<QString> insertionContext =
        look.screenInsertion ? std::optional(toRaw(look.screenInsertion->source)) : std::nullopt;
    const std::optional<QString> window =
        look.windowTitle ? std::optional(redactingSecrets(*look.windowTitle)) : std::nullopt;
    const bool hasAfter = !look.draftAfter().trimmed().isEmpty();
    const QString time = timeText(now);
    const qsizetype instructionBytes = TextMetrics::utf8Length(instructions());

    for (int attempt = 0; attempt < mostAttempts; ++attempt) {
        const std::optional<QString> document = orderedJSON({
            {QStringLiteral("writer"), whenGiven(writer)},
            {QStringLiteral("app"), Json::json(look.appName)},
            {QStringLiteral("kind"), Json::json(singularName(look.surface))},
            {QStringLiteral("window"), whenGiven(window)},
            {QStringLiteral("site"), whenGiven(look.site)},
            {QStringLiteral("to"), presentIf(!recipients.to.isEmpty(), recipients.to)},
            {QStringLiteral("cc"), presentIf(!recipients.copied.isEmpty(), recipients.copied)},
            {QStringLiteral("style"), presentIf(!currentStyle.isEmpty(), currentStyle)},
            {QStringLiteral("measured"), whenGiven(measured)},
            {QStringLiteral("notes"), presentIf(!currentNotes.empty(), currentNotes)},
            {QStringLiteral("conversation"), presentIf(!isScreen && !nearby.isEmpty(), nearby)},
            {QStringLiteral("visibleScreen"), presentIf(isScreen, nearby)},
            {QStringLiteral("task"), Json::json(task)},
            {QStringLiteral("requested"), Json::json(asked)},
            {QStringLiteral("insertionContext"), whenGiven(insertionContext)},
            {QStringLiteral("time"), Json::json(time)},
            {QStringLiteral("after"), presentIf(hasAfter, around.at(2))},
            {QStringLiteral("before"), presentIf(!before.isEmpty(), before)},
            {QStringLiteral("selected"), presentIf(kind == Kind::rewrite, around.at(1))},
        });
        if (!document) {
            return std::nullopt;
        }
        if (budget >= TextMetrics::utf8Length(*document) + instructionBytes) {
            return document;
        }
        currentNotes.resize(currentNotes.size() / 2);
        currentStyle = currentStyle.mid(0, currentStyle.size() / 2);
        before = lastTwoThirds(before);
        nearby = lastTwoThirds(nearby);
    }
    return std::nullopt;
}

}
