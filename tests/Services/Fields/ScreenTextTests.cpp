#include "Services/Fields/ScreenText.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Fields/TextRecognizer.h"
#include "Support/Gate.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/TextMetrics.h"

#include <QScopeGuard>
#include <future>
#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;

QString words(int count, const QString& word = QStringLiteral("word"))
{
    QStringList list;
    for (int index = 0; index < count; ++index) {
        list.append(word);
    }
    return list.join(QLatin1Char(' '));
}

// One window of 400 × 300 points whose capture is a blank image of 800 × 600 pixels.
class OneWindow : public ScreenCapture {
public:
    bool isAvailable() override { return true; }
    std::optional<Window> frontWindow(qint64 processIdentifier) override
    {
        return processIdentifier == 7 ? std::optional<Window>(Window {42, frame}) : std::nullopt;
    }
    std::optional<Image> capture(quint32) override
    {
        ++captures;
        if (fails) {
            return std::nullopt;
        }
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(Qt::white);
        return Image {image, frame};
    }

    QRectF frame {100, 50, 400, 300};
    int captures = 0;
    bool fails = false;
};

// Recognises whatever lines it is told to, with the languages it was asked for kept.
class ToldRecognizer : public TextRecognizer {
public:
    std::optional<std::vector<Recognized>> recognize(const QImage&, const QStringList& languages) override
    {
        askedLanguages = languages;
        return found;
    }

    std::optional<std::vector<Recognized>> found = std::vector<Recognized> {};
    QStringList askedLanguages;
};

// Recognises one line once the gate lets it, as a recogniser stuck under load finally does.
class HeldRecognizer : public TextRecognizer {
public:
    std::optional<std::vector<Recognized>> recognize(const QImage&, const QStringList&) override
    {
        gate.pass();
        return std::vector<Recognized> {{QStringLiteral("late line of text"), QRect(0, 0, 400, 20), 0.9}};
    }

    Gate gate;
};

class ScreenTextTest : public testing::Test {
protected:
    void SetUp() override { defaults.setValue(ScreenTextSwitch::settingKey, true); }

    // Lines stacked down the image, each 20 pixels high.
    void recognizes(const QStringList& texts)
    {
        std::vector<TextRecognizer::Recognized> lines;
        for (qsizetype index = 0; index < texts.size(); ++index) {
            lines.push_back({texts.at(index), QRect(0, int(index) * 20, 400, 20), 0.9});
        }
        recognizer.found = lines;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    OneWindow capture;
    ToldRecognizer recognizer;
    Clock::time_point now = Clock::now();
    ScreenText screen {capture, recognizer, defaults, [] { return qint64(7); }, [this] { return now; }};
};

}

TEST(ScreenTextDescribeTest, KeepsLinesOfThreeWordsOutsideTheFieldInReadingOrder)
{
    const QRectF field(0, 100, 200, 40);
    struct Case {
        const char* description;
        std::vector<ScreenText::Line> lines;
        QString expected;
    };
    const std::vector<Case> cases {
        {"three words are kept, two are not",
         {{QStringLiteral("one two three"), QRectF(0, 0, 100, 20)},
          {QStringLiteral("four five"), QRectF(0, 30, 100, 20)}},
         QStringLiteral("one two three")},
        {"a line exactly half inside the field is left out",
         {{QStringLiteral("half in the field"), QRectF(100, 110, 200, 20)}},
         QString()},
        {"a line less than half inside is kept",
         {{QStringLiteral("mostly outside it"), QRectF(101, 110, 200, 20)}},
         QStringLiteral("mostly outside it")},
        {"a flat line is kept even inside the field",
         {{QStringLiteral("flat inside it"), QRectF(10, 110, 100, 0)}},
         QStringLiteral("flat inside it")},
        {"lines come in reading order",
         {{QStringLiteral("the right one here"), QRectF(300, 0, 100, 20)},
          {QStringLiteral("below them both"), QRectF(0, 40, 100, 20)},
          {QStringLiteral("the left one here"), QRectF(0, 2, 100, 20)}},
         QStringLiteral("the left one here\nthe right one here\nbelow them both")},
    };
    for (const Case& given : cases) {
        EXPECT_EQ(ScreenText::describe(given.lines, field), given.expected) << given.description;
    }
    EXPECT_EQ(ScreenText::describe({{QStringLiteral("half in the field"), QRectF(100, 110, 200, 20)}}, std::nullopt),
              QStringLiteral("half in the field"))
        << "nothing is excluded without a field";
}

TEST_F(ScreenTextTest, FillsInThinTextWhenTheScreenSaysMore)
{
    const QString longLine = words(30, QStringLiteral("screen"));
    struct Case {
        const char* description;
        QString text;
        QStringList shown;
        QString expected;
    };
    const std::vector<Case> cases {
        {"19 words may be replaced", words(19), {longLine}, longLine},
        {"20 words are kept", words(20), {longLine}, words(20)},
        {"as many words on screen keep the text", words(3), {QStringLiteral("a b c")}, words(3)},
        {"more words on screen replace it", words(3), {QStringLiteral("a b c d")}, QStringLiteral("a b c d")},
    };
    for (const Case& given : cases) {
        recognizes(given.shown);
        EXPECT_EQ(screen.fillingIn(given.text, 7, std::nullopt, true), given.expected) << given.description;
    }
}

TEST_F(ScreenTextTest, AFilledInTextKeepsTheLast6000CharactersAsTheUserSeesThem)
{
    QStringList shown;
    for (int index = 0; index < 400; ++index) {
        shown.append(QStringLiteral("line %1 with 👩‍💻 here").arg(index));
    }
    recognizes(shown);

    const QString filled = screen.fillingIn(QString(), 7, std::nullopt, false);

    EXPECT_EQ(TextMetrics::graphemeCount(filled), 6000);
    EXPECT_EQ(filled, TextMetrics::lastGraphemes(ScreenText::describe(*screen.lines(7, false), std::nullopt), 6000));
}

TEST_F(ScreenTextTest, NothingIsReadWithScreenReadingOffOrWithoutAFrontWindow)
{
    recognizes({words(10)});
    EXPECT_FALSE(screen.lines(8, false).has_value());
    defaults.setValue(ScreenTextSwitch::settingKey, false);
    EXPECT_FALSE(screen.lines(7, false).has_value());
    EXPECT_EQ(screen.fillingIn(QStringLiteral("kept"), 7, std::nullopt, false), QStringLiteral("kept"));
    EXPECT_FALSE(screen.frame(7).has_value());
    EXPECT_EQ(capture.captures, 0);
}

TEST_F(ScreenTextTest, AReadingIsReusedForUnder30SecondsAndUntilForgotten)
{
    recognizes({words(3)});
    ASSERT_TRUE(screen.lines(7, false).has_value());
    now += std::chrono::milliseconds(29999);
    ASSERT_TRUE(screen.lines(7, false).has_value());
    EXPECT_EQ(capture.captures, 1);

    now += std::chrono::milliseconds(1);
    ASSERT_TRUE(screen.lines(7, false).has_value());
    EXPECT_EQ(capture.captures, 2);

    screen.forget();
    EXPECT_FALSE(screen.holdsReading());
    ASSERT_TRUE(screen.lines(7, false).has_value());
    EXPECT_EQ(capture.captures, 3);
}

TEST_F(ScreenTextTest, AFailedCaptureOrRecognitionKeepsTheEarlierReading)
{
    recognizes({words(3)});
    ASSERT_TRUE(screen.lines(7, false).has_value());
    capture.fails = true;
    EXPECT_FALSE(screen.lines(7, true).has_value());
    capture.fails = false;
    recognizer.found.reset();
    EXPECT_FALSE(screen.lines(7, true).has_value());

    const auto kept = screen.lines(7, false);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->front().text, words(3));
    EXPECT_EQ(capture.captures, 3);
}

TEST_F(ScreenTextTest, ARecognitionPastItsTimeIsUnreadableAndKeepsNoReadingWaiting)
{
    using namespace std::chrono_literals;
    HeldRecognizer held;
    held.gate.close();
    ScreenText bounded {capture, held, defaults, [] { return qint64(7); }, [this] { return now; }, 0.2};
    std::future<std::optional<std::vector<ScreenText::Line>>> first;
    std::future<std::optional<std::vector<ScreenText::Line>>> next;
    // Lets a stuck reading end before its future is waited for, so a failure cannot hang the test.
    const auto letGo = qScopeGuard([&] { held.gate.open(); });

    first = std::async(std::launch::async, [&] { return bounded.lines(7, true); });
    ASSERT_EQ(first.wait_for(5s), std::future_status::ready) << "the reading waited for the recognition";
    EXPECT_FALSE(first.get().has_value());
    next = std::async(std::launch::async, [&] { return bounded.lines(7, false); });
    ASSERT_EQ(next.wait_for(5s), std::future_status::ready) << "the next reading waited for the stuck one";
    EXPECT_FALSE(next.get().has_value()) << "nothing was read while the stuck recognition runs";

    held.gate.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bounded.lines(7, true).has_value(); }, 5000))
        << "readings work again once the stuck recognition has ended";
}

TEST_F(ScreenTextTest, RecognisedBoxesMapToTheScreenAndUnsureLinesAreLeftOut)
{
    recognizer.found = std::vector<TextRecognizer::Recognized> {
        {QStringLiteral("sure"), QRect(20, 10, 40, 20), 0.4},
        {QStringLiteral("unsure"), QRect(0, 0, 10, 10), 0.39},
    };
    QImage image(200, 100, QImage::Format_RGB32);

    const auto lines = screen.recognize(image, QRectF(10, 20, 100, 50));

    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(lines->front(), (ScreenText::Line {QStringLiteral("sure"), QRectF(20, 25, 20, 10)}));
}

TEST_F(ScreenTextTest, RecognitionIsAskedForTheDictationLanguages)
{
    defaults.setValue(QStringLiteral("transcriptionLanguage"), QStringLiteral(" nb "));
    defaults.setValue(QStringLiteral("selectedTranscriptionLanguages"), QStringLiteral("en,,de , nb"));
    screen.recognize(QImage(10, 10, QImage::Format_RGB32), QRectF(0, 0, 10, 10));
    EXPECT_EQ(recognizer.askedLanguages, (QStringList {"nb", "en", "de", "nb"}));

    EXPECT_EQ(ScreenText::dictationLanguages(DefaultsStore(folder.filePath("empty.json"))), QStringList {QString()});
}

TEST_F(ScreenTextTest, ACheckedFrameNeedsItsProcessInFront)
{
    const auto frame = screen.frame(7);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->window, 42u);
    EXPECT_EQ(frame->bounds, capture.frame);

    ScreenText behind {capture, recognizer, defaults, [] { return qint64(8); }};
    EXPECT_FALSE(behind.frame(7).has_value());
}

TEST(ScreenTextFrameTest, CropsToWholePixelsInsideTheCapture)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const ScreenText::Frame frame {1, QRectF(100, 50, 200, 100), image};
    struct Case {
        const char* description;
        QRectF asked;
        std::optional<QSize> pixels;
        std::optional<QRectF> shown;
    };
    const std::vector<Case> cases {
        {"whole points", QRectF(150, 75, 50, 25), QSize(100, 50), QRectF(150, 75, 50, 25)},
        {"parts of pixels widen outwards", QRectF(100.3, 50.2, 10, 10), QSize(21, 21), QRectF(100, 50, 10.5, 10.5)},
        {"the whole frame", QRectF(100, 50, 200, 100), QSize(400, 200), QRectF(100, 50, 200, 100)},
        {"reaching outside", QRectF(250, 75, 51, 10), std::nullopt, std::nullopt},
    };
    for (const Case& given : cases) {
        const auto cropped = frame.cropped(given.asked);
        ASSERT_EQ(cropped.has_value(), given.pixels.has_value()) << given.description;
        if (cropped) {
            EXPECT_EQ(cropped->first.size(), *given.pixels) << given.description;
            EXPECT_EQ(cropped->second, *given.shown) << given.description;
        }
    }
    const ScreenText::Frame empty {1, QRectF(100, 50, 0, 100), image};
    EXPECT_FALSE(empty.cropped(QRectF(100, 50, 0, 10)).has_value());
}
