#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/SmartTrailingPunctuation.h"

#include <gtest/gtest.h>
#include <optional>

TEST(SmartTrailingPunctuation, DropsTheFullStopOnlyAfterASingleItem)
{
    struct Case {
        const char* text;
        // Nothing: the text comes back unchanged, white space included.
        std::optional<const char*> expected;
    };
    const std::vector<Case> cases = {
        {"Hello.", "Hello"},
        {"Café.", "Café"},
        {"Hello world.", std::nullopt},
        {"Call me. Now.", std::nullopt},
        {"+47 912 34 567.", "+47 912 34 567"},
        {"(555) 123-4567.", "(555) 123-4567"},
        {"555 123 4567.", "555 123 4567"},
        {"1.5.", "1.5"},
        {"12:30.", "12:30"},
        {"Wait...", std::nullopt},
        {"Done..", std::nullopt},
        {".", std::nullopt},
        {"  .\n", std::nullopt},
        {"e.g.", std::nullopt},
        {"anna.berg@example.no.", "anna.berg@example.no"},
        {"https://example.com/a?b=1.", "https://example.com/a?b=1"},
        {"www.example.com.", "www.example.com"},
        {"example.com/docs.", "example.com/docs"},
        {"EXAMPLE.COM.", "EXAMPLE.COM"},
        {"  Hello.\n", "Hello"},
        {"  Hello world.\n", std::nullopt},
        {" Hello ", std::nullopt},
        {"Hello!", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& testCase : cases) {
        const QString text = QString::fromUtf8(testCase.text);
        const QString expected = testCase.expected ? QString::fromUtf8(*testCase.expected) : text;
        EXPECT_EQ(SmartTrailingPunctuation::strip(text).toStdString(), expected.toStdString());
    }
}

TEST(SmartTrailingPunctuation, IsOnUnlessTheStoreHoldsFalse)
{
    const std::vector<std::pair<QVariant, bool>> cases = {
        {QVariant(), true},          {QVariant(true), true},
        {QVariant(false), false},    {QVariant(QStringLiteral("false")), true},
        {QVariant(qint64(0)), true},
    };
    for (const auto& [stored, expected] : cases) {
        TemporaryFolder folder;
        DefaultsStore store(folder.filePath("defaults.json"));
        store.setValue(SmartTrailingPunctuation::settingKey, stored);
        EXPECT_EQ(SmartTrailingPunctuation::isEnabled(store), expected) << stored.toString().toStdString();
    }
}
