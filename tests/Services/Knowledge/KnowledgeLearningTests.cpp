#include "Services/Knowledge/KnowledgeLearning.h"

#include <gtest/gtest.h>

TEST(KnowledgeLearning, IsSafeRejectsAddressesAndLongNumbers)
{
    struct Case {
        const char* what;
        QString text;
        bool safe;
    };
    const std::vector<Case> cases = {
        {"a plain note", "Kari leads the Apollo project", true},
        {"an e-mail address", "write to ann.lee+work@mail.example.com", false},
        {"an e-mail address in capitals", "ANN@EXAMPLE.NO", false},
        {"no dot after the at sign", "ann@localhost", true},
        {"a one-letter ending", "ann@example.c", true},
        {"an at sign between words", "meet @ noon.", true},
        {"http", "see http://intranet", false},
        {"https in capitals", "HTTPS://example", false},
        {"www and a dot", "www.example", false},
        {"www in capitals", "WWW.Example", false},
        {"www without a dot", "the www is wide", true},
        {"www joined to a word", "wwwexample", true},
        {"a scheme without slashes", "https: later", true},
        {"six digits", "123456", false},
        {"six digits in a word", "ref abc123456x", false},
        {"five digits", "12345", true},
        {"digits apart by single spaces", "12 34 56", false},
        {"digits apart by dots, hyphens and slashes", "12.34-5/6", false},
        {"a phone number", "+47 22 33 44 55", false},
        {"two separators in a row", "12  3456", true},
        {"a comma is no separator", "123,456", true},
        {"five digits twice", "12345 and 12345", true},
        {"other scripts' digits", "١٢٣٤٥٦", false},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeLearning::isSafe(c.text), c.safe) << c.what;
    }
}
