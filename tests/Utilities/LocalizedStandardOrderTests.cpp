#include "Utilities/LocalizedStandardOrder.h"

#include <gtest/gtest.h>

TEST(LocalizedStandardOrder, OrdersNamesAsAFileManagerDoes)
{
    const std::pair<const char*, const char*> before[] = {
        {"Mail 2", "Mail 10"}, {"mail 2", "Mail 10"}, {"Mail 10", "mail 11"},    {"", "Mail"},
        {"Chat", "mail"},      {"chat", "Mail"},      {"Notes 9", "Notes 009a"}, {"Écrire", "Fichier"},
    };
    const LocalizedStandardOrder order;
    for (const auto& [first, second] : before) {
        EXPECT_LT(order.compare(QString::fromUtf8(first), QString::fromUtf8(second)), 0) << first << " / " << second;
        EXPECT_GT(order.compare(QString::fromUtf8(second), QString::fromUtf8(first)), 0) << second << " / " << first;
    }
    EXPECT_EQ(order.compare("Mail 02", "Mail 02"), 0);
    EXPECT_TRUE(order("Mail 2", "Mail 10"));
    EXPECT_FALSE(order("Mail 10", "Mail 2"));
}
