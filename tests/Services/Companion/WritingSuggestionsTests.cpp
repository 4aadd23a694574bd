#include "Services/Companion/WritingSuggestions.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

QString repeated(const QString& piece, int times)
{
    return piece.repeated(times);
}

// 40 characters mixing letters and digits.
const QString opaque40 = QStringLiteral("a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p6q7r8s9t0");

}

TEST(WritingSuggestionsRedactionTest, EachRowHidesItsFormAndLeavesItsNearMisses)
{
    const QString aws = QStringLiteral("AKIAIOSFODNN7EXAMPLE");
    const QString cloudKey = QStringLiteral("AIza") + repeated(QStringLiteral("Ab1_-"), 7);
    const std::vector<std::pair<QString, QString>> cases {
        {QString(), QString()},
        {QStringLiteral("Nothing secret here."), QStringLiteral("Nothing secret here.")},
        // Named values keep the name, quotes and separator.
        {QStringLiteral("password=hunter2"), QStringLiteral("password=[hidden]")},
        {QStringLiteral("DB_PASSWORD: \"s3cr3t\", next"), QStringLiteral("DB_PASSWORD: \"[hidden]\", next")},
        {QStringLiteral("my_api-key_v2 = 'abc;def'"), QStringLiteral("my_api-key_v2 = '[hidden];def'")},
        {QStringLiteral("Token:abc"), QStringLiteral("Token:[hidden]")},
        {QStringLiteral("tokens: abc"), QStringLiteral("tokens: abc")},
        {QStringLiteral("-password=x"), QStringLiteral("-password=[hidden]")},
        {QStringLiteral("xpassword=x"), QStringLiteral("xpassword=[hidden]")},
        // URL credentials keep scheme, user, colon and "@".
        {QStringLiteral("git clone https://anna:pa55w0rd@example.com/r.git"),
         QStringLiteral("git clone https://anna:[hidden]@example.com/r.git")},
        {QStringLiteral("https://example.com/a:b@c"), QStringLiteral("https://example.com/a:b@c")},
        // Bearer tokens need 8 characters and a digit.
        {QStringLiteral("Authorization: Bearer abc.def_1234=="), QStringLiteral("Authorization: Bearer [hidden]")},
        {QStringLiteral("bearer abcdefghij"), QStringLiteral("bearer abcdefghij")},
        {QStringLiteral("bearer abc1"), QStringLiteral("bearer abc1")},
        // A cloud key stops at its 39th character.
        {cloudKey + QStringLiteral("XYZ rest"), QStringLiteral("[hidden]XYZ rest")},
        {QStringLiteral("key sk-") + repeated(QStringLiteral("a"), 16), QStringLiteral("key [hidden]")},
        {QStringLiteral("key sk-") + repeated(QStringLiteral("a"), 15),
         QStringLiteral("key sk-") + repeated(QStringLiteral("a"), 15)},
        {QStringLiteral("ghp_") + repeated(QStringLiteral("a1"), 10), QStringLiteral("[hidden]")},
        {QStringLiteral("ghx_") + repeated(QStringLiteral("a1"), 10),
         QStringLiteral("ghx_") + repeated(QStringLiteral("a1"), 10)},
        {QStringLiteral("xoxb-123456789-abc"), QStringLiteral("[hidden]")},
        {aws + QStringLiteral(" is the id"), QStringLiteral("[hidden] is the id")},
        // Row 8 refuses a longer run; row 10 takes it once it reaches 40 with a letter and a digit.
        {aws + QStringLiteral("X"), aws + QStringLiteral("X")},
        {aws + repeated(QStringLiteral("Z9"), 10), QStringLiteral("[hidden]")},
        {QStringLiteral("eyJhbGciOiJI.eyJzdWIiOiIx.SflKxwRJSMeKKF2QT4fwpM= tail"), QStringLiteral("[hidden]= tail")},
        // Opaque runs: 40 with letters and digits, up to two "=".
        {opaque40 + QStringLiteral("==="), QStringLiteral("[hidden]=")},
        {opaque40.left(39), opaque40.left(39)},
        {repeated(QStringLiteral("a"), 45), repeated(QStringLiteral("a"), 45)},
        {repeated(QStringLiteral("7"), 45), repeated(QStringLiteral("7"), 45)},
        {QStringLiteral("x") + QChar(u'é') + opaque40, QStringLiteral("x") + QChar(u'é') + QStringLiteral("[hidden]")},
    };
    for (const auto& [text, redacted] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(WritingSuggestions::redactingSecrets(text), redacted);
    }
}

TEST(WritingSuggestionsRedactionTest, RowsRunOnceInOrderOverTheRowsBefore)
{
    // Row 1 hides the value; the remaining "[hidden]" is too short for row 10 to search again.
    EXPECT_EQ(WritingSuggestions::redactingSecrets(QStringLiteral("secret=") + opaque40),
              QStringLiteral("secret=[hidden]"));
    // A URL password that is also an opaque run is hidden once, by row 2.
    EXPECT_EQ(WritingSuggestions::redactingSecrets(QStringLiteral("ftp://u:") + opaque40 + QStringLiteral("@h")),
              QStringLiteral("ftp://u:[hidden]@h"));
}

TEST(WritingSuggestionsRedactionTest, ListFormHidesSecretsCutBySeamsInBothTexts)
{
    EXPECT_TRUE(WritingSuggestions::redactingSecrets(QStringList()).isEmpty());
    const QString single = QStringLiteral("password=hunter2 and ") + opaque40;
    EXPECT_EQ(WritingSuggestions::redactingSecrets(QStringList {single}),
              QStringList {WritingSuggestions::redactingSecrets(single)});

    // Each part alone is too short for row 10; across the caret the whole part is hidden,
    // including the name a template would keep.
    const QStringList cut {QStringLiteral("see ") + opaque40.left(25), opaque40.mid(25) + QStringLiteral(" ok")};
    EXPECT_EQ(WritingSuggestions::redactingSecrets(cut),
              (QStringList {QStringLiteral("see [hidden]"), QStringLiteral("[hidden] ok")}));
    const QStringList named {QStringLiteral("my pass"), QStringLiteral("word=hunter2 done")};
    EXPECT_EQ(WritingSuggestions::redactingSecrets(named),
              (QStringList {QStringLiteral("my [hidden]"), QStringLiteral("[hidden] done")}));

    // Two rows' cut matches that overlap in one text become one marker; a secret wholly inside a
    // text is left to the text form.
    const QStringList overlapping {QStringLiteral("x ghp_") + repeated(QStringLiteral("a1"), 5),
                                   repeated(QStringLiteral("b2"), 20) + QStringLiteral(" token=abc")};
    EXPECT_EQ(WritingSuggestions::redactingSecrets(overlapping),
              (QStringList {QStringLiteral("x [hidden]"), QStringLiteral("[hidden] token=[hidden]")}));
}

TEST(WritingSuggestionsTest, EndingStartsAfterALineBreakNearItsStartElseAfterAWhiteSpace)
{
    const QString words = repeated(QStringLiteral("word "), 100);
    const std::vector<std::tuple<QString, qsizetype, QString>> cases {
        {QStringLiteral("short text"), 20, QStringLiteral("short text")},
        {repeated(QStringLiteral("x"), 30), 20, QString()},
        {QStringLiteral("ab cd\nefgh ij"), 10, QStringLiteral("efgh ij")},
        {QStringLiteral("xyzab cd efgh"), 10, QStringLiteral("cd efgh")},
        // A line break past the first 300 characters of the tail does not count.
        {QStringLiteral("a ") + repeated(QStringLiteral("y"), 305) + QStringLiteral("\nend"), 310,
         repeated(QStringLiteral("y"), 305) + QStringLiteral("\nend")},
        // Counted in user-visible characters: each flag is one.
        {QStringLiteral("🇳🇴 🇳🇴🇳🇴"), 3, QStringLiteral("🇳🇴🇳🇴")},
        {words, 12, QStringLiteral("word word ")},
    };
    for (const auto& [text, limit, expected] : cases) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_EQ(WritingSuggestions::ending(text, limit), expected);
    }
}
