#include "Services/Fields/FocusedWritingContextService.h"
#include "Services/Fields/TextGrid.h"

#include <gtest/gtest.h>

namespace {

using Service = FocusedWritingContextService;

}

TEST(FocusedWritingContextServiceTest, CleaningRemovesControlAndFormatCharactersAndKeepsTheEnd)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<qsizetype> limit;
        QString expected;
    };
    const Case cases[] = {
        {"bell, carriage return and zero-width space go", QStringLiteral("a\u0007b\r\nc\u200Bd"), std::nullopt,
         QStringLiteral("ab\ncd")},
        {"line feeds and tabs stay", QStringLiteral("one\ttwo\nthree"), std::nullopt,
         QStringLiteral("one\ttwo\nthree")},
        {"ends are trimmed", QStringLiteral(" \n  text \n\t "), std::nullopt, QStringLiteral("text")},
        {"the last characters are kept", QStringLiteral("abcdef"), 3, QStringLiteral("def")},
        {"a limit counts characters, not units", QStringLiteral("x👍🏽é"), 2, QStringLiteral("👍🏽é")},
        {"only control characters", QStringLiteral("\u0001\u200E"), std::nullopt, QString()},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Service::clean(test.text, test.limit), test.expected);
    }
}

TEST(FocusedWritingContextServiceTest, BoxDrawingCharactersSuggestPanes)
{
    EXPECT_TRUE(Service::mayShowPanes(QStringLiteral("left \u2502 right")));
    EXPECT_TRUE(Service::mayShowPanes(QStringLiteral("\u2500\u2500")));
    EXPECT_FALSE(Service::mayShowPanes(QStringLiteral("left | right")));
    EXPECT_FALSE(Service::mayShowPanes(QString()));
}

TEST(FocusedWritingContextServiceTest, PaneExcerptsDropAPartialFirstLine)
{
    // Two panes side by side, divided by a vertical line at column 6.
    const QString divider(QChar(0x2502));
    const QString screen = QStringLiteral("left 0") + divider + QStringLiteral("right 0\n") + QStringLiteral("left 1")
        + divider + QStringLiteral("right 1\n") + QStringLiteral("left 2") + divider + QStringLiteral("$ ec");
    const std::optional<TextGrid::Excerpt> whole = TextGrid::excerpt(screen, screen.size() - 1);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->after, QStringLiteral("c"));

    // Read from field position 0 the text is the whole screen.
    EXPECT_EQ(Service::paneExcerpt(screen, 0, screen.size() - 1), whole);
    // Read from position 100 with the start of a line missing: that partial line is dropped.
    const QString cut = QStringLiteral("tial") + divider + QStringLiteral("line\n") + screen;
    const qsizetype cursor = 100 + cut.size() - 1;
    EXPECT_EQ(Service::paneExcerpt(cut, 100, cursor), whole);
    // The caret inside the partial line, before the text or past its end: nothing.
    EXPECT_FALSE(Service::paneExcerpt(cut, 100, 102));
    EXPECT_FALSE(Service::paneExcerpt(cut, 100, 99));
    EXPECT_FALSE(Service::paneExcerpt(cut, 100, 100 + cut.size() + 1));
}

TEST(FocusedWritingContextServiceTest, TheLongestReadableRangeIsFoundByHalving)
{
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    struct Case {
        const char* name;
        qsizetype readable;
        std::optional<qsizetype> expected;
    };
    const Case cases[] = {
        {"all of it", 5000, 2000},
        {"a little of it", 1234, 1234},
        {"one unit", 1, 1},
        {"nothing", 0, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        int reads = 0;
        const std::optional<QString> text =
            Service::longestReadableRange(2000, far, [&](qsizetype length) -> std::optional<QString> {
                ++reads;
                return length <= test.readable ? std::optional<QString>(QString(length, QLatin1Char('x')))
                                               : std::nullopt;
            });
        EXPECT_EQ(text ? std::optional<qsizetype>(text->size()) : std::nullopt, test.expected);
        EXPECT_LE(reads, 12);
    }

    bool wasRead = false;
    const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    EXPECT_FALSE(Service::longestReadableRange(2000, past, [&](qsizetype) {
        wasRead = true;
        return std::optional<QString>(QStringLiteral("x"));
    }));
    EXPECT_FALSE(wasRead);
}
