#include "Services/Fields/ReadingOrder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Box {
    QString name;
    QRectF frame;
};

QStringList names(const std::vector<Box>& boxes)
{
    QStringList result;
    for (const Box& box : boxes) {
        result.append(box.name);
    }
    return result;
}

struct OrderCase {
    const char* description;
    std::vector<Box> boxes;
    QStringList expected;
};

}

TEST(ReadingOrderTest, PutsRowsTopToBottomAndEachRowLeftToRight)
{
    const std::vector<OrderCase> cases {
        {"nothing", {}, {}},
        {"one item", {{"a", QRectF(5, 5, 10, 10)}}, {"a"}},
        {"tops 10 and 14 of height 12 share a row",
         {{"right", QRectF(50, 10, 20, 12)}, {"left", QRectF(0, 14, 20, 12)}},
         {"left", "right"}},
        {"tops 10 and 16 of height 12 do not",
         {{"right", QRectF(50, 10, 20, 12)}, {"left", QRectF(0, 16, 20, 12)}},
         {"right", "left"}},
        {"flat items share a row less than a point apart",
         {{"right", QRectF(50, 10, 20, 0)}, {"left", QRectF(0, 10.9, 20, 0)}},
         {"left", "right"}},
        {"flat items a point apart do not",
         {{"right", QRectF(50, 10, 20, 0)}, {"left", QRectF(0, 11, 20, 0)}},
         {"right", "left"}},
        {"the item further left comes first whatever its height",
         {{"short", QRectF(40, 10, 20, 10)}, {"tall", QRectF(0, 12, 20, 80)}},
         {"tall", "short"}},
        {"same top and left keep their input order",
         {{"first", QRectF(0, 10, 20, 10)}, {"second", QRectF(0, 10, 30, 12)}},
         {"first", "second"}},
        {"a tall row does not pull in an overlapping item half the smaller height down",
         {{"tall", QRectF(100, 0, 20, 100)}, {"low", QRectF(0, 10, 20, 20)}},
         {"tall", "low"}},
        {"rows in order of their tops",
         {{"c", QRectF(0, 60, 20, 10)}, {"b", QRectF(30, 30, 20, 10)}, {"a", QRectF(0, 0, 20, 10)}},
         {"a", "b", "c"}},
    };
    for (const OrderCase& given : cases) {
        const std::vector<Box> sorted = ReadingOrder::sorted(given.boxes, [](const Box& box) { return box.frame; });
        EXPECT_EQ(names(sorted), given.expected) << given.description;
    }
}
