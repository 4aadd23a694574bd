#include "Views/Screens/TranscribeAudio/TranscriptPassages.h"

#include <gtest/gtest.h>

namespace {

QStringList rows(const TranscriptPassages& passages)
{
    QStringList shown;
    for (int row = 0; row < passages.rowCount(); ++row) {
        shown.append(passages.data(passages.index(row), TranscriptPassages::passageRole).toString());
    }
    return shown;
}

}

// Lines are passages; a long line is cut after its last sentence end that fits in a passage, or
// its last space, or at the length, and its passages joined give it back.
TEST(TranscriptPassagesTest, ALongLineIsCutWhereItReadsBestAndNothingIsLost)
{
    static_assert(TranscriptPassages::maxPassageLength == 1000);
    const QString sentence = QStringLiteral("Tea is ready now. "); // 18 units: 55 fit in a passage
    const QString word = QStringLiteral("word "); // 5 units: 200 fit
    const QString x = QStringLiteral("x");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two units
    struct Case {
        const char* what;
        QString text;
        QStringList passages;
    };
    const Case cases[] = {
        {"empty", QString(), {}},
        {"lines, a blank one kept",
         QStringLiteral("First.\nSecond.\n\nFourth."),
         {QStringLiteral("First."), QStringLiteral("Second."), QString(), QStringLiteral("Fourth.")}},
        {"sentences", sentence.repeated(150), {sentence.repeated(55), sentence.repeated(55), sentence.repeated(40)}},
        {"a passage of exactly the length", word.repeated(200), {word.repeated(200)}},
        {"no sentence end", word.repeated(300), {word.repeated(200), word.repeated(100)}},
        {"a sentence end early",
         QStringLiteral("Yes. ") + word.repeated(300),
         {QStringLiteral("Yes. "), word.repeated(200), word.repeated(100)}},
        {"no space", x.repeated(2500), {x.repeated(1000), x.repeated(1000), x.repeated(500)}},
        {"a character of two units across the length",
         x.repeated(999) + smile + x.repeated(10),
         {x.repeated(999), smile + x.repeated(10)}},
        {"a long line among short ones",
         QStringLiteral("Hello.\n") + x.repeated(1500) + QStringLiteral("\nBye."),
         {QStringLiteral("Hello."), x.repeated(1000), x.repeated(500), QStringLiteral("Bye.")}},
    };
    TranscriptPassages passages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passages.setText(c.text);
        EXPECT_EQ(rows(passages), c.passages);
    }
}
