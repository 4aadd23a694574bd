#include "Services/Fields/ScreenDraftDesktop.h"
#include "Services/Fields/ScreenDraftReader.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Fields/VisualWritingConsent.h"
#include "Services/Learning/InputActivity.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using Clock = std::chrono::steady_clock;
using Reading = std::optional<ScreenDraftReading>;

class CountedInput : public InputActivity {
public:
    void start(std::function<void(bool)> then) override
    {
        if (then)
            then(watched);
    }
    Latest latest() const override { return {}; }
    quint64 currentRevision() const override { return revision; }
    bool isAvailable() const override { return watched; }

    quint64 revision = 1;
    bool watched = true;
};

// A canvas editor whose window shows the lines it is given.
class CanvasDesktop : public ScreenDraftDesktop {
public:
    CanvasDesktop()
    {
        shown.pid = 7;
        shown.window = 3;
        shown.frame = QRectF(0, 0, 800, 600);
        shown.axWindow = {QStringLiteral(":1.5"), QStringLiteral("/window")};
        shown.focus = {WritingFocus::Source::application, {QStringLiteral(":1.5"), QStringLiteral("/canvas")}, 7};
        shown.canvas = QRectF(10, 40, 700, 500);
    }

    bool isAccessible() override { return accessible; }
    std::optional<ScreenDraftTarget> target(qint64 pid) override
    {
        if (!front || pid != shown.pid)
            return std::nullopt;
        return shown;
    }
    std::optional<std::vector<ScreenText::Line>> lines(const ScreenDraftTarget&) override
    {
        if (whileReading)
            whileReading();
        return texts;
    }
    std::optional<ScreenDraftInsertion> insertion(const ScreenDraftTarget&,
                                                  const std::vector<ScreenText::Line>&) override
    {
        return std::nullopt;
    }
    bool showsWindow(const ScreenDraftTarget& target) override { return front && target.matches(shown); }
    bool mayPaste(const ScreenDraftTarget& target) override { return front && target.matches(shown); }
    bool copy(const QString& text) override
    {
        clipboard = text;
        return true;
    }
    bool paste() override
    {
        pasted.append(clipboard);
        return true;
    }

    ScreenDraftTarget shown;
    bool accessible = true;
    bool front = true;
    std::vector<ScreenText::Line> texts {{QStringLiteral("Dear Ann,"), QRectF(20, 50, 200, 20)},
                                         {QStringLiteral("the plan is"), QRectF(20, 80, 200, 20)}};
    std::function<void()> whileReading;
    QString clipboard;
    QStringList pasted;
};

class ScreenDraftReaderTest : public testing::Test {
public:
    void SetUp() override
    {
        VisualWritingConsent::grant(defaults);
        defaults.setValue(ScreenTextSwitch::settingKey, true);
    }

    ScreenDraftReader::Threads threads()
    {
        return {
            .reading = [this](ScreenDraftReader::Task task) { queued.push_back(std::move(task)); },
            .timeOut = [this](Clock::duration, ScreenDraftReader::Task task) { timeOuts.push_back(std::move(task)); },
            .main = [](ScreenDraftReader::Task task) { task(); },
        };
    }

    void runQueued()
    {
        while (!queued.empty()) {
            auto task = std::move(queued.front());
            queued.pop_front();
            task();
        }
    }

    // The answers the request gave, after its reading ran.
    std::vector<Reading> request()
    {
        auto answers = std::make_shared<std::vector<Reading>>();
        reader.request(7, [answers](Reading reading) { answers->push_back(std::move(reading)); });
        runQueued();
        return *answers;
    }

    ScreenDraftReading read()
    {
        const auto answers = request();
        EXPECT_EQ(answers.size(), 1U);
        if (answers.empty() || !answers.front())
            throw std::runtime_error("no reading");
        return *answers.front();
    }

    WritingInsertionResult submit(const QString& text, const ScreenDraftReading& reading)
    {
        std::optional<WritingInsertionResult> result;
        reader.submit(text, reading, [&](WritingInsertionResult given) { result = given; });
        runQueued();
        EXPECT_TRUE(result.has_value());
        return result.value_or(WritingInsertionResult::uncertain);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    CanvasDesktop desktop;
    CountedInput input;
    Clock::time_point now = Clock::now();
    std::deque<ScreenDraftReader::Task> queued;
    std::vector<ScreenDraftReader::Task> timeOuts;
    ScreenDraftReader reader {defaults, desktop, &input, threads(), [this] { return now; }};
};

TEST_F(ScreenDraftReaderTest, ReadsTheCanvasLinesInReadingOrderAndServesThemFromTheCache)
{
    desktop.texts = {{QStringLiteral("second"), QRectF(20, 80, 200, 20)},
                     {QStringLiteral("outside"), QRectF(0, 0, 100, 20)},
                     {QStringLiteral("  "), QRectF(20, 110, 200, 20)},
                     {QStringLiteral("first"), QRectF(20, 50, 200, 20)}};
    const auto reading = read();
    EXPECT_EQ(reading.text, QStringLiteral("first\nsecond"));
    EXPECT_EQ(reading.anchor(), QRectF(26, 72, 1, 18));
    ASSERT_TRUE(reading.layout.has_value());
    EXPECT_EQ(reading.layout->lines().size(), 2U);
    ASSERT_TRUE(reader.cached(7).has_value());
    EXPECT_EQ(reader.cached(7)->authorization, reading.authorization);
    EXPECT_FALSE(reader.cached(8).has_value());
    now += std::chrono::seconds(120);
    EXPECT_FALSE(reader.cached(7).has_value()) << "a reading 120 s old is stale";
}

TEST_F(ScreenDraftReaderTest, RefusesAtOnceWithoutConsentSettingAccessOrWhileBusyOrPaused)
{
    struct Case {
        const char* description;
        std::function<void(ScreenDraftReaderTest&)> change;
    };
    const std::vector<Case> cases {
        {"consent to an earlier wording",
         [](ScreenDraftReaderTest& test) { test.defaults.setValue(QStringLiteral("visualWritingConsentVersion"), 1); }},
        {"no consent",
         [](ScreenDraftReaderTest& test) { test.defaults.remove(QStringLiteral("visualWritingConsentVersion")); }},
        {"screen reading off",
         [](ScreenDraftReaderTest& test) { test.defaults.setValue(ScreenTextSwitch::settingKey, false); }},
        {"no capture access", [](ScreenDraftReaderTest& test) { test.desktop.accessible = false; }},
        {"dictation running", [](ScreenDraftReaderTest& test) { test.reader.setPaused(true); }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.description);
        ScreenDraftReaderTest& test = *this;
        read();
        item.change(test);
        std::vector<Reading> answers;
        reader.request(7, [&](Reading reading) { answers.push_back(std::move(reading)); });
        ASSERT_EQ(answers.size(), 1U) << "answered before any reading ran";
        EXPECT_FALSE(answers.front().has_value());
        EXPECT_FALSE(reader.cached(7).has_value());
        runQueued();
        EXPECT_EQ(answers.size(), 1U);
        VisualWritingConsent::grant(defaults);
        defaults.setValue(ScreenTextSwitch::settingKey, true);
        desktop.accessible = true;
        reader.setPaused(false);
    }

    std::vector<Reading> answers;
    reader.request(7, [&](Reading reading) { answers.push_back(std::move(reading)); });
    reader.request(7, [&](Reading reading) { answers.push_back(std::move(reading)); });
    ASSERT_EQ(answers.size(), 1U) << "the second request is refused while the first reads";
    EXPECT_FALSE(answers.front().has_value());
    runQueued();
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_TRUE(answers.back().has_value());
}

TEST_F(ScreenDraftReaderTest, InputDuringAReadingAnswersNothingAndClearsTheLastReading)
{
    read();
    desktop.whileReading = [this] { ++input.revision; };
    const auto answers = request();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_FALSE(answers.front().has_value());
    desktop.whileReading = nullptr;
    EXPECT_FALSE(reader.cached(7).has_value());
}

TEST_F(ScreenDraftReaderTest, AFocusMovedWhileReadingOrAnEditorNotInFrontGivesNothing)
{
    read();
    desktop.whileReading = [this] { desktop.shown.focus.element.path = QStringLiteral("/other"); };
    const auto answers = request();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_FALSE(answers.front().has_value());
    desktop.front = false;
    EXPECT_FALSE(request().front().has_value());
}

TEST_F(ScreenDraftReaderTest, AReadingPastTheDeadlineIsAnsweredByTheTimeOutAndKeepsTheLastReading)
{
    const auto earlier = read();
    std::vector<Reading> answers;
    reader.request(7, [&](Reading reading) { answers.push_back(std::move(reading)); });
    desktop.whileReading = [this] { now += std::chrono::seconds(5); };
    ASSERT_FALSE(timeOuts.empty());
    now += std::chrono::seconds(4);
    timeOuts.back()();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_FALSE(answers.front().has_value());
    runQueued();
    EXPECT_EQ(answers.size(), 1U) << "the late reading answers nothing more";
    EXPECT_EQ(submit(QStringLiteral("continued"), earlier), WritingInsertionResult::submitted)
        << "the earlier reading is still the last one";
    desktop.whileReading = nullptr;
    EXPECT_TRUE(request().front().has_value()) << "the late reading left the reader free";
}

TEST_F(ScreenDraftReaderTest, TheSameCanvasKeepsItsIdAndOnlyItsLatestReadingPastes)
{
    const auto first = read();
    const auto second = read();
    EXPECT_EQ(first.id, second.id);
    EXPECT_NE(first.authorization, second.authorization);
    EXPECT_EQ(reader.recent().size(), 1U);
    EXPECT_EQ(submit(QStringLiteral("more"), first), WritingInsertionResult::notAttempted);
    EXPECT_EQ(submit(QStringLiteral("more"), second), WritingInsertionResult::submitted);
    EXPECT_EQ(desktop.pasted, QStringList {QStringLiteral("more")});

    reader.forget();
    EXPECT_NE(read().id, first.id) << "a new consent gives new ids";
}

TEST_F(ScreenDraftReaderTest, KeepsTheFiveLatestReadingsOfRecentCanvasText)
{
    std::vector<QUuid> ids;
    for (int index = 0; index < 6; ++index) {
        desktop.texts = {{QStringLiteral("text %1").arg(index), QRectF(20, 50, 200, 20)}};
        ids.push_back(read().id);
    }
    const auto recent = reader.recent();
    ASSERT_EQ(recent.size(), 5U);
    EXPECT_EQ(recent.front().id, ids.at(1));
    EXPECT_EQ(recent.back().id, ids.at(5));

    now += std::chrono::seconds(901);
    desktop.texts = {{QStringLiteral("text 5"), QRectF(20, 50, 200, 20)}};
    EXPECT_NE(read().id, ids.at(5)) << "readings over 900 s old are dropped";
    EXPECT_EQ(reader.recent().size(), 1U);
}

TEST_F(ScreenDraftReaderTest, APasteIsRefusedWithoutTouchingTheClipboard)
{
    struct Case {
        const char* description;
        QString text;
        std::function<void(ScreenDraftReaderTest&, const ScreenDraftReading&)> change;
    };
    const std::vector<Case> cases {
        {"an empty text", QString(), [](ScreenDraftReaderTest&, const ScreenDraftReading&) {}},
        {"a reading 120 s old", QStringLiteral("more"),
         [](ScreenDraftReaderTest& test, const ScreenDraftReading&) { test.now += std::chrono::seconds(120); }},
        {"input since the reading", QStringLiteral("more"),
         [](ScreenDraftReaderTest& test, const ScreenDraftReading&) { ++test.input.revision; }},
        {"screen reading switched off", QStringLiteral("more"),
         [](ScreenDraftReaderTest& test, const ScreenDraftReading&) { test.reader.forget(); }},
        {"dictation running", QStringLiteral("more"),
         [](ScreenDraftReaderTest& test, const ScreenDraftReading&) { test.reader.setPaused(true); }},
        {"the editor left the front", QStringLiteral("more"),
         [](ScreenDraftReaderTest& test, const ScreenDraftReading&) { test.desktop.front = false; }},
        {"used once already", QStringLiteral("more"),
         [](ScreenDraftReaderTest& test, const ScreenDraftReading& reading) {
             EXPECT_EQ(test.submit(QStringLiteral("more"), reading), WritingInsertionResult::submitted);
             test.desktop.clipboard.clear();
         }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.description);
        const auto reading = read();
        item.change(*this, reading);
        EXPECT_EQ(submit(item.text, reading), WritingInsertionResult::notAttempted);
        EXPECT_TRUE(desktop.clipboard.isEmpty());
        reader.setPaused(false);
        desktop.front = true;
        now = Clock::now();
    }
}

}

TEST(ScreenDraftReaderPermission, OnlyPlainCanvasEditorsAreRead)
{
    const QString editor = QStringLiteral("org.example.Canvas");
    const std::optional<QString> layoutArea = QStringLiteral("AXLayoutArea");
    EXPECT_TRUE(ScreenDraftReader::permits(editor, false, false, layoutArea, false));
    EXPECT_TRUE(ScreenDraftReader::permits(editor, false, false, QStringLiteral("AXScrollArea"), false));

    struct Case {
        const char* name;
        QString bundle;
        bool isProtected = false;
        bool isWeb = false;
        std::optional<QString> role;
        bool excluded = false;
    };
    const std::vector<Case> refused {
        {"a text area", editor, false, false, QStringLiteral("AXTextArea"), false},
        {"no role", editor, false, false, std::nullopt, false},
        {"protected", editor, true, false, layoutArea, false},
        {"web content", editor, false, true, layoutArea, false},
        {"excluded by the user", editor, false, false, layoutArea, true},
        {"a browser", QStringLiteral("Firefox"), false, false, layoutArea, false},
        {"a terminal", QStringLiteral("org.gnome.Terminal"), false, false, layoutArea, false},
        {"a code editor", QStringLiteral("code"), false, false, layoutArea, false},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(ScreenDraftReader::permits(c.bundle, c.isProtected, c.isWeb, c.role, c.excluded)) << c.name;
}
