#include "Models/MessageRecipients.h"

#include <gtest/gtest.h>

namespace {

MessageRecipients recipients(const QStringList& to, const QStringList& copied = {})
{
    return MessageRecipients {to, copied};
}

}

TEST(MessageRecipients, LineNamesEachNonEmptyList)
{
    EXPECT_EQ(recipients({"Ann Lee"}).line(), "To: Ann Lee");
    EXPECT_EQ(recipients({"Ann Lee", "Bo Ek"}, {"Cy"}).line(), "To: Ann Lee, Bo Ek; Cc: Cy");
    EXPECT_EQ(recipients({}, {"Cy Dahl"}).line(), "Cc: Cy Dahl");
    EXPECT_EQ(recipients({}).line(), std::nullopt);
    EXPECT_TRUE(recipients({}).isEmpty());
    EXPECT_EQ(recipients({"A"}, {"B"}).all(), (QStringList {"A", "B"}));
}

TEST(MessageRecipients, KeyKeepsLettersMarksDigitsAndAt)
{
    struct Case {
        QString name;
        QString key;
    };
    const std::vector<Case> cases = {
        {"Ann-Marie Lee", "annmarielee"},
        {"annmarie lee", "annmarielee"},
        {"\"Lee, Ann\" <ann.lee@example.com>", "leeannannlee@examplecom"},
        {"Åse Ødegård", "åseødegård"},
        {"A\u030Ase", "åse"}, // a decomposed ring gives the key of the composed letter
        {"Мария 2", "мария2"},
        {"李小龍", "李小龍"},
        {"...", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageRecipients::key(c.name), c.key) << c.name.toStdString();
    }
    EXPECT_EQ(MessageRecipients::key("Ren\u00E9e"), MessageRecipients::key("Rene\u0301e"));
}

TEST(MessageRecipients, AddKeepsNamesUniqueBoundedAndAsFound)
{
    MessageRecipients value;
    value.add("Ann Lee", false);
    value.add("ann lee", true);
    value.add("...", false);
    value.add("Bo Ek", true);
    value.add("Rene\u0301e", false);
    value.add("Ren\u00E9e", true);
    EXPECT_EQ(value, recipients({"Ann Lee", "Rene\u0301e"}, {"Bo Ek"}));

    MessageRecipients full;
    for (int index = 1; index <= 13; ++index) {
        full.add(QStringLiteral("Person %1").arg(index), index % 2 == 0);
    }
    EXPECT_EQ(full.all().size(), 12);
    EXPECT_FALSE(full.all().contains("Person 13"));
}

TEST(MessageRecipients, ExcludingRemovesEveryNameWithTheSameKey)
{
    const MessageRecipients value = recipients({"Ann Lee", "Bo Ek"}, {"ann.lee", "Cy"});
    EXPECT_EQ(value.excluding("Ann Lee"), recipients({"Bo Ek"}, {"Cy"}));
    EXPECT_EQ(value.excluding(std::nullopt), value);
    EXPECT_EQ(value.excluding(""), value);
    EXPECT_EQ(value.excluding("Nobody"), value);
}
