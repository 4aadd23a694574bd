#include "Models/WritingContextRanges.h"

#include <gtest/gtest.h>

namespace {

struct RangesCase {
    const char* name;
    qsizetype location;
    qsizetype length;
    qsizetype count;
    std::optional<WritingContextRanges> expected;
};

}

TEST(WritingContextRangesTest, AroundSelectionCutsBothSidesToTheirMaximaAndRefusesSelectionsOutsideTheCount)
{
    const std::vector<RangesCase> cases {
        {"caret at 5000 of 10000", 5000, 0, 10000, WritingContextRanges {{1000, 4000}, {5000, 2000}}},
        {"short text around a selection", 3, 2, 10, WritingContextRanges {{0, 3}, {5, 5}}},
        {"caret at the start", 0, 0, 4, WritingContextRanges {{0, 0}, {0, 4}}},
        {"everything selected", 0, 7, 7, WritingContextRanges {{0, 0}, {7, 0}}},
        {"caret at the end of an empty field", 0, 0, 0, WritingContextRanges {{0, 0}, {0, 0}}},
        {"negative location", -1, 0, 10, std::nullopt},
        {"negative length", 2, -1, 10, std::nullopt},
        {"location past the count", 11, 0, 10, std::nullopt},
        {"selection running past the count", 8, 3, 10, std::nullopt},
    };
    for (const RangesCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(WritingContextRanges::aroundSelection(testCase.location, testCase.length, testCase.count, 4000, 2000),
                  testCase.expected);
    }
}
