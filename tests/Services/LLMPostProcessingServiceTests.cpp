#include "Models/LocalLLMRefinementMode.h"
#include "Services/LLMPostProcessingService.h"

#include <gtest/gtest.h>

namespace {

const QString base = QStringLiteral("Edit this.");

LocalLLMGenerationSettings limits(int context, int output)
{
    LocalLLMGenerationSettings settings = generationSettings(LocalLLMRefinementMode::fast);
    settings.maximumContextTokens = context;
    settings.maximumOutputTokens = output;
    return settings;
}

}

TEST(RewritePrompt, LanguageLine)
{
    const QString preserve = base + "\n\nPreserve the language of the dictated text. Do not translate it.";
    struct Case {
        std::optional<QString> code;
        QString expected;
    };
    const Case cases[] = {
        {std::nullopt, base},
        {QStringLiteral("   \n"), base},
        {QStringLiteral("  AUTO \n"), preserve},
        {QStringLiteral("nb"),
         base
             + "\n\nThe speech recognizer was explicitly set to Norwegian Bokmål. Return the finished text in "
               "Norwegian Bokmål"
               " only. Do not translate it into English or any other language."},
        {QStringLiteral(" DE "),
         base
             + "\n\nThe speech recognizer was explicitly set to German. Return the finished text in German only. Do "
               "not "
               "translate it into English or any other language."},
        {QStringLiteral("qqx"),
         base
             + "\n\nThe speech recognizer was explicitly set to QQX. Return the finished text in QQX only. Do not "
               "translate it into English or any other language."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LLMPostProcessingService::prompt(base, c.code), c.expected) << c.code.value_or("none").toStdString();
    }
}

TEST(RewritePrompt, LanguageNameComesFromTheLocaleData)
{
    const std::pair<const char*, const char*> cases[] = {
        // English names that equal their codes are still names.
        {"fon", "Fon"},
        {"tiv", "Tiv"},
        {"vai", "Vai"},
        {"ewe", "Ewe"},
        // An unknown code, region and all, upper-cased whole.
        {"xx-yy", "XX-YY"},
        {"xx_yy", "XX_YY"},
        {"qqx", "QQX"},
        {"nb", "Norwegian Bokmål"},
        {"haw", "Hawaiian"},
        {"jw", "Javanese"},
        {"yue", "Cantonese"},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(LLMPostProcessingService::languageName(code), QString::fromUtf8(name)) << code;
    }
    EXPECT_EQ(LLMPostProcessingService::prompt(base, std::optional(QStringLiteral("XX-YY"))),
              base
                  + "\n\nThe speech recognizer was explicitly set to XX-YY. Return the finished text in XX-YY only. Do "
                    "not translate it into English or any other language.");
}

TEST(RewritePrompt, EveryWhisperLanguageHasAName)
{
    for (const char* code :
         {"en", "zh", "de", "es", "ru", "ko", "fr", "ja", "pt",  "tr", "pl", "ca", "nl", "ar", "sv", "it", "id",
          "hi", "fi", "vi", "he", "uk", "el", "ms", "cs", "ro",  "da", "hu", "ta", "no", "th", "ur", "hr", "bg",
          "lt", "la", "mi", "ml", "cy", "sk", "te", "fa", "lv",  "bn", "sr", "az", "sl", "kn", "et", "mk", "br",
          "eu", "is", "hy", "ne", "mn", "bs", "kk", "sq", "sw",  "gl", "mr", "pa", "si", "km", "sn", "yo", "so",
          "af", "oc", "ka", "be", "tg", "sd", "gu", "am", "yi",  "lo", "uz", "fo", "ht", "ps", "tk", "nn", "mt",
          "sa", "lb", "my", "bo", "tl", "mg", "as", "tt", "haw", "ln", "ha", "ba", "jw", "su", "yue"}) {
        const QString name = LLMPostProcessingService::languageName(code);
        EXPECT_NE(name, QString::fromLatin1(code).toUpper()) << code;
        EXPECT_TRUE(name.front().isUpper()) << code;
    }
}

TEST(RewritePrompt, LearnedSection)
{
    const QString untrimmed = QStringLiteral(" Edit this. \n");
    EXPECT_EQ(LLMPostProcessingService::prompt(untrimmed, QString()), untrimmed);
    EXPECT_EQ(LLMPostProcessingService::prompt(untrimmed, QStringLiteral(" Notes ")), untrimmed + "\n\n Notes ");
}

TEST(RewriteChecks, ContextFitCountsUtf8BytesAgainstTheBudget)
{
    const auto fast = generationSettings(LocalLLMRefinementMode::fast); // budget 4096 - 1024 - 256 = 2816
    const QString prompt = QString(2800, QLatin1Char('p'));
    const QString eightBytes = QStringLiteral("ååå") + "xx"; // 3 × 2 bytes + 2
    EXPECT_TRUE(LLMPostProcessingService::inputFitsContext(QString(16, 'x'), prompt, fast));
    EXPECT_TRUE(LLMPostProcessingService::inputFitsContext(eightBytes + eightBytes, prompt, fast));
    EXPECT_FALSE(LLMPostProcessingService::inputFitsContext(eightBytes + eightBytes + "x", prompt, fast));
    EXPECT_TRUE(LLMPostProcessingService::inputFitsContext(QString(5888, 'x'), QString(),
                                                           generationSettings(LocalLLMRefinementMode::standard)));
    EXPECT_FALSE(LLMPostProcessingService::inputFitsContext(QString(), QString(), limits(300, 100)));
    EXPECT_TRUE(LLMPostProcessingService::inputFitsContext(QString(), QString(), limits(357, 100)));
}

TEST(RewriteChecks, SafeOutputCountsCharactersAsSeen)
{
    const QString threeEmoji = QStringLiteral("👩‍👩‍👧🇳🇴👍🏽");
    EXPECT_TRUE(LLMPostProcessingService::isSafeOutput(QString(1000, 'a'), threeEmoji));
    EXPECT_FALSE(LLMPostProcessingService::isSafeOutput(QString(1001, 'a'), threeEmoji));
    EXPECT_FALSE(LLMPostProcessingService::isSafeOutput(QStringLiteral("\n\n\n"), QStringLiteral("hello")));
    EXPECT_TRUE(LLMPostProcessingService::isSafeOutput(QString(1600, 'a'), QString(400, 'b')));
    EXPECT_FALSE(LLMPostProcessingService::isSafeOutput(QString(1601, 'a'), QString(400, 'b')));
    // 1000 family emoji are 1000 characters, though far more code units.
    EXPECT_TRUE(LLMPostProcessingService::isSafeOutput(QStringLiteral("👩‍👩‍👧").repeated(1000),
                                                       QStringLiteral("x")));
    EXPECT_TRUE(LLMPostProcessingService::isSafeOutput(QStringLiteral("  hi  "), QString()));
}

TEST(RewriteChecks, CloseEdit)
{
    struct Case {
        const char* output;
        QString transcript;
        bool close;
    };
    const Case cases[] = {
        {"see you at 10", QStringLiteral("see you at ten"), true},
        {"see you at eleven", QStringLiteral("see you at ten"), false},
        {"SEE YOU AT TEN", QStringLiteral("see you at ten"), true},
        {"abcd", QStringLiteral("a"), true}, // short transcript: 3 edits allowed
        {"abcde", QStringLiteral("a"), false},
        {"x", QString(201, 'x'), false},
        {"x", QString(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LLMPostProcessingService::isCloseEdit(QString::fromUtf8(c.output), c.transcript), c.close)
            << c.output;
    }
    const QString scalars200 = QStringLiteral("ø").repeated(200);
    EXPECT_TRUE(LLMPostProcessingService::isCloseEdit(scalars200, scalars200));
    const QString emoji = QStringLiteral("😀").repeated(12); // 12 scalars, 24 UTF-16 units
    EXPECT_TRUE(LLMPostProcessingService::isCloseEdit(emoji + "abc", emoji));
    EXPECT_FALSE(LLMPostProcessingService::isCloseEdit(emoji + "abcd", emoji));
}

TEST(RewriteChecks, CopiesReference)
{
    const QString reference = QStringLiteral("Minutes: the quarterly report is due Friday.");
    EXPECT_TRUE(LLMPostProcessingService::copiesReference("Quarterly report", "send the report", reference));
    EXPECT_FALSE(LLMPostProcessingService::copiesReference("Quarterly report", "Quarterly report please", reference));
    EXPECT_FALSE(LLMPostProcessingService::copiesReference("Quarterly report", "quarterly reports", reference));
    EXPECT_FALSE(LLMPostProcessingService::copiesReference("Quarterly report", "send the report", QString()));
    EXPECT_FALSE(LLMPostProcessingService::copiesReference("report", "send it", reference)); // under 8 units

    const QString copied = QString(64, 'q');
    const QString longReference = QStringLiteral("intro ") + copied.toUpper() + " outro";
    EXPECT_TRUE(LLMPostProcessingService::copiesReference(copied, "dictated words", longReference));
    EXPECT_FALSE(LLMPostProcessingService::copiesReference(copied, copied.toUpper(), longReference));
    // 63 units: no window fits, and the short rule needs the reference to hold it.
    EXPECT_FALSE(LLMPostProcessingService::copiesReference(QString(63, 'z'), "dictated", longReference));
    // A stretch in the middle of a longer reply is enough.
    EXPECT_TRUE(LLMPostProcessingService::copiesReference("My own start, " + copied + " and my own end.", "words",
                                                          longReference));
}
