#include "Services/Knowledge/KnowledgeTension.h"
#include "Utilities/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

// "Quite Quite Qui…": five-letter words and single spaces, cut to the length in characters.
QString words(qsizetype length)
{
    return QString("Quite ").repeated(length / 6 + 1).left(length);
}

}

TEST(KnowledgeTension, CleanedKeepsAtMost160Characters)
{
    struct Case {
        const char* what;
        QString text;
        std::optional<QString> cleaned;
    };
    const QString ofLength160 = words(159) + "!";
    const QString accented = QString("e\u0301").repeated(160);
    const std::vector<Case> cases = {
        {"160 characters stay whole", ofLength160, ofLength160},
        {"160 characters of a letter and an accent", accented, accented},
        {"161 characters are cut at the last space", words(161), words(155).trimmed() + QChar(0x2026)},
        {"320 characters", words(320), words(155).trimmed() + QChar(0x2026)},
        {"321 characters", words(321), std::nullopt},
        {"punctuation before the cut goes", QString(150, 'a') + " b.,) \"c" + QString(20, 'd'),
         QString(150, 'a') + " b" + QChar(0x2026)},
        {"no space: the first 159 characters", QString(200, 'x'), QString(159, 'x') + QChar(0x2026)},
        {"leading punctuation and blanks go", "¡¿" + QString(158, 'x') + " y", QString(157, 'x') + QChar(0x2026)},
        {"line breaks and controls become single spaces", "Prefers\n\ncalls\u202E  in the morning",
         "Prefers calls in the morning"},
        {"a colon is allowed", "Sign-off: Best, Anna", "Sign-off: Best, Anna"},
        {"blank", " \n\t ", std::nullopt},
        {"an e-mail address", "Write to anna@example.com", std::nullopt},
        {"a long number", "Call 22 33 44 55", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto cleaned = KnowledgeTension::cleaned(c.text);
        EXPECT_EQ(cleaned, c.cleaned) << c.what;
        if (cleaned) {
            EXPECT_LE(TextMetrics::graphemeCount(*cleaned), 160) << c.what;
        }
    }
}
