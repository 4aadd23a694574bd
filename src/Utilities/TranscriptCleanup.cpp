#include "Utilities/TranscriptCleanup.h"

#include "Utilities/DefaultsStore.h"
#include "Utilities/IcuRegex.h"

#include <QStringList>

namespace TranscriptCleanup {

namespace {

IcuRegex expression(const QString& pattern, Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive)
{
    return IcuRegex::compile(pattern, caseSensitivity).value();
}

// What Whisper models write for silence, in the order they are removed.
const std::vector<IcuRegex>& placeholderPatterns()
{
    static const std::vector<IcuRegex> patterns = {
        expression(QStringLiteral(R"(\[(?:BLANK_AUDIO|SILENCE)\])")),
        expression(QStringLiteral(R"(<\|nospeech\|>)")),
        expression(QStringLiteral(R"(\[\s*S\s*\])")),
    };
    return patterns;
}

const IcuRegex& timestampPattern()
{
    static const IcuRegex pattern = expression(
        QStringLiteral(R"((?:<\|\s*\d{1,3}(?:[.:]\d{1,3}){1,3}\s*\|>|\[\s*\d{1,3}(?:[.:]\d{1,3}){1,3}\s*\]))"));
    return pattern;
}

// One description of a non-speech sound in square brackets or parentheses, either mark closing.
const IcuRegex& noiseTagPattern()
{
    static const IcuRegex pattern = [] {
        const QStringList noiseWords = {
            "applause",   "background noise", "blank audio",    "breathing",
            "cough",      "coughing",         "exhale",         "heartbeat",
            "indistinct", "inaudible",        "inhale",         "laughing",
            "laughter",   "loud noise",       "muffled speech", "music",
            "noise",      "silence",          "sigh",           "sighs",
            "sniffing",   "static",           "unclear speech", "unintelligible",
            "wind",       "wind blowing",     "wind noise",
        };
        QStringList alternatives;
        for (const QString& word : noiseWords) {
            alternatives << IcuRegex::escapedPattern(word);
        }
        return expression(QStringLiteral(R"([\[\(]\s*(?:)") + alternatives.join(QLatin1Char('|'))
                              + QStringLiteral(R"()\s*[\]\)])"),
                          Qt::CaseInsensitive);
    }();
    return pattern;
}

const IcuRegex& whiteSpaceRun()
{
    static const IcuRegex pattern = expression(QStringLiteral(R"(\s+)"));
    return pattern;
}

// A filler only as a whole word; the look-ahead leaves the following separator for the next
// filler, so two in a row both go.
const IcuRegex& fillerPattern()
{
    static const IcuRegex pattern =
        expression(QStringLiteral(R"((?i)(^|[\s,.;:!?])(?:uh+|um+|umm+|uhm+|erm+|hmm+)(?=$|[\s,.;:!?])[,.;:!?]?)"));
    return pattern;
}

const IcuRegex& spaceBeforePunctuation()
{
    static const IcuRegex pattern = expression(QStringLiteral(R"(\s+([,.;:!?]))"));
    return pattern;
}

QString applyAutoEdit(const QString& text, bool autoEditEnabled)
{
    if (!autoEditEnabled) {
        return text.trimmed();
    }
    QString edited = fillerPattern().replaceAll(text, QStringLiteral("$1"));
    edited = spaceBeforePunctuation().replaceAll(edited, QStringLiteral("$1"));
    edited = whiteSpaceRun().replaceAll(edited, QStringLiteral(" "));
    return edited.trimmed();
}

}

QString normalizedTranscription(const QString& rawText, const DefaultsStore& defaults)
{
    const QString space = QStringLiteral(" ");
    QString text = rawText;
    for (const IcuRegex& placeholder : placeholderPatterns()) {
        text = placeholder.replaceAll(text, space);
    }
    text = timestampPattern().replaceAll(text, space);
    text = noiseTagPattern().replaceAll(text, space);
    text = whiteSpaceRun().replaceAll(text, space);
    text = applyAutoEdit(text, defaults.boolValue(QString::fromLatin1(autoEditSettingKey)));
    return text.trimmed();
}

}
