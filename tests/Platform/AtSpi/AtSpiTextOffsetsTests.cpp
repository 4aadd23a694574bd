#include "Platform/AtSpi/AtSpiTextOffsets.h"

#include <gtest/gtest.h>

namespace {

const QString emojiText = QStringLiteral("a😀b"); // code points a, 😀, b; UTF-16 units a, two, b

}

TEST(AtSpiTextOffsetsTest, ConvertsBetweenCodePointsAndUtf16Units)
{
    struct Case {
        qsizetype codePoint;
        std::optional<qsizetype> utf16;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.codePoint);
        EXPECT_EQ(AtSpiTextOffsets::utf16Index(emojiText, test.codePoint), test.utf16);
        if (test.utf16) {
            EXPECT_EQ(AtSpiTextOffsets::codePointOffset(emojiText, *test.utf16), test.codePoint);
        }
    }
    // An index between the halves of a pair counts the pair as passed; one past the end is none.
    EXPECT_EQ(AtSpiTextOffsets::codePointOffset(emojiText, 2), 2);
    EXPECT_EQ(AtSpiTextOffsets::codePointOffset(emojiText, 5), std::nullopt);
}

TEST(AtSpiTextOffsetsTest, EmbeddedObjectsAreReplacedByTheirTextByCodePointOffset)
{
    const QChar object(0xFFFC);
    const QString text = QStringLiteral("😀") + object + QStringLiteral(" and ") + object + QStringLiteral(" end");
    std::vector<qsizetype> asked;
    const QString replaced =
        AtSpiTextOffsets::replacingEmbeddedObjects(text, [&](qsizetype offset) -> std::optional<QString> {
            asked.push_back(offset);
            return offset == 1 ? std::optional<QString>(QStringLiteral("Ann Lee")) : std::nullopt;
        });
    // The second object's text cannot be read, so its character stays.
    EXPECT_EQ(replaced, QStringLiteral("😀Ann Lee and ") + object + QStringLiteral(" end"));
    EXPECT_EQ(asked, (std::vector<qsizetype> {1, 7}));

    bool wasAsked = false;
    EXPECT_EQ(AtSpiTextOffsets::replacingEmbeddedObjects(QStringLiteral("plain"),
                                                         [&](qsizetype) {
                                                             wasAsked = true;
                                                             return std::optional<QString>();
                                                         }),
              QStringLiteral("plain"));
    EXPECT_FALSE(wasAsked);
}
