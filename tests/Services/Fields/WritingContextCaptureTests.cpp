#include "Models/WritingContextSettings.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Services/Fields/FocusedWritingContextService.h"
#include "Services/Fields/ScreenText.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Fields/TextRecognizer.h"
#include "Support/AskedUntilAnswered.h"
#include "Support/FieldWindowFixture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Recognition stands in for one long line at the window's top edge, above every field.
class OneLineRecognizer : public TextRecognizer {
public:
    static QString line() { return QStringLiteral("one two three four five six seven eight nine ten eleven twelve"); }

    std::optional<std::vector<Recognized>> recognize(const QImage&, const QStringList&) override
    {
        return std::vector<Recognized> {
            {QStringLiteral("  ") + line() + QStringLiteral("\n"), QRect(0, 0, 300, 6), 0.9}};
    }
};

// The capture of a dictation's writing context from the real test window, the window being the
// front app under the window manager.
class WritingContextCaptureTest : public FieldWindowFixture {
protected:
    struct Delivery {
        std::optional<WritingContextSnapshot> snapshot;
        qint64 milliseconds = 0;
    };

    void SetUp() override
    {
        start();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(AccessibilityStatus::setEnabled(true));
        identity = AppIdentity::shared().identifier(window->processId());
        ASSERT_TRUE(identity.has_value());
        allowReading({});
    }

    void allowReading(const QStringList& excluded, bool isEnabled = true)
    {
        WritingContextSettings settings;
        settings.isEnabled = isEnabled;
        settings.excludedBundleIdentifiers = excluded;
        settings.save(defaults);
    }

    DictationTarget target() const
    {
        return DictationTarget {QUuid::createUuid(), identity, qint32(window->processId())};
    }

    // The first delivery, and how long after the call it came.
    Delivery capture(const DictationTarget& dictation)
    {
        std::optional<Delivery> delivery;
        QElapsedTimer clock;
        clock.start();
        service.capture(dictation, [&](std::optional<WritingContextSnapshot> snapshot) {
            if (!delivery) {
                delivery = Delivery {std::move(snapshot), clock.elapsed()};
            }
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return delivery.has_value(); }, 5000)) << "the capture never answered";
        return delivery.value_or(Delivery {});
    }

    Delivery captureOnceAnswered(const DictationTarget& dictation)
    {
        return askedUntilAnswered([&] { return capture(dictation); },
                                  [](const Delivery& delivery) { return delivery.snapshot.has_value(); });
    }

    using Deliveries = std::shared_ptr<std::vector<std::optional<WritingContextSnapshot>>>;

    // The deliveries of one capture by `reading`, once `count` have come or five seconds have
    // passed, made again while the first gives nothing. A later delivery still reaches the vector
    // returned.
    Deliveries deliveriesOnceAnswered(FocusedWritingContextService& reading, std::size_t count)
    {
        return askedUntilAnswered(
            [&] {
                const auto deliveries = std::make_shared<Deliveries::element_type>();
                reading.capture(target(), [deliveries](std::optional<WritingContextSnapshot> snapshot) {
                    deliveries->push_back(std::move(snapshot));
                });
                [[maybe_unused]] const bool isCounted =
                    QTest::qWaitFor([&] { return deliveries->size() >= count; }, 5000);
                return deliveries;
            },
            [](const Deliveries& deliveries) { return !deliveries->empty() && deliveries->front().has_value(); });
    }

    // Refused captures answer before returning.
    bool isRefusedAtOnce(const DictationTarget& dictation)
    {
        bool isAnswered = false;
        bool isEmpty = false;
        service.capture(dictation, [&](std::optional<WritingContextSnapshot> snapshot) {
            isAnswered = true;
            isEmpty = !snapshot;
        });
        return isAnswered && isEmpty;
    }

    void show(const QString& field, const QString& text, int caret)
    {
        ASSERT_TRUE(window->command(QStringLiteral("focus %1").arg(field)));
        ASSERT_TRUE(window->command(QStringLiteral("text %1 %2").arg(field, text)));
        ASSERT_TRUE(window->command(QStringLiteral("select %1 %2 0").arg(field).arg(caret)));
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    FocusedWritingContextService service {AtSpiClient::shared(), defaults};
    X11WindowCapture windowCapture;
    OneLineRecognizer recognizer;
    ScreenText screen {windowCapture, recognizer, defaults, [] { return std::nullopt; }};
    std::optional<QString> identity;
};

}

TEST_F(WritingContextCaptureTest, DeliversTheTextAroundTheCaretWithinTheBudget)
{
    show(QStringLiteral("area"), QStringLiteral("Dear team,\\nthe build is green."), 10);
    const DictationTarget dictation = target();

    const Delivery delivery = captureOnceAnswered(dictation);

    ASSERT_TRUE(delivery.snapshot.has_value());
    EXPECT_LT(delivery.milliseconds, 1500);
    EXPECT_EQ(delivery.snapshot->sessionID, dictation.sessionID);
    EXPECT_EQ(delivery.snapshot->beforeCursor, QStringLiteral("Dear team,"));
    EXPECT_EQ(delivery.snapshot->afterCursor, QStringLiteral("the build is green."));
    EXPECT_EQ(delivery.snapshot->windowTitle, QStringLiteral("Field window"));
}

TEST_F(WritingContextCaptureTest, CutsTheTextBeforeAndAfterTheCaretToTheirBudgets)
{
    QString text;
    for (int index = 0; index < 1000; ++index) {
        text += QStringLiteral("w%1abcdef").arg(index % 10);
    }
    ASSERT_EQ(text.size(), 8000);
    show(QStringLiteral("line"), text, 5000);

    const Delivery delivery = captureOnceAnswered(target());

    ASSERT_TRUE(delivery.snapshot.has_value());
    EXPECT_EQ(delivery.snapshot->beforeCursor, text.mid(1000, 4000));
    EXPECT_EQ(delivery.snapshot->afterCursor, text.mid(5000, 2000));
}

TEST_F(WritingContextCaptureTest, RefusesPasswordFieldsAndAppsItMayNotRead)
{
    show(QStringLiteral("password"), QStringLiteral("hunter2 is secret"), 3);
    EXPECT_FALSE(capture(target()).snapshot.has_value());

    show(QStringLiteral("line"), QStringLiteral("plain words"), 5);
    ASSERT_TRUE(captureOnceAnswered(target()).snapshot.has_value());

    allowReading({identity->toUpper()});
    EXPECT_TRUE(isRefusedAtOnce(target()));
    allowReading({}, false);
    EXPECT_TRUE(isRefusedAtOnce(target()));
    allowReading({});
    EXPECT_TRUE(isRefusedAtOnce(DictationTarget {QUuid::createUuid(), identity, std::nullopt}));
    EXPECT_TRUE(
        isRefusedAtOnce(DictationTarget {QUuid::createUuid(), identity, qint32(QCoreApplication::applicationPid())}));
}

TEST_F(WritingContextCaptureTest, ScreenTextWithMoreWordsReplacesTheNearbyTextInASecondDelivery)
{
    defaults.setValue(ScreenTextSwitch::settingKey, true);
    FocusedWritingContextService reading {AtSpiClient::shared(), defaults, &screen};
    show(QStringLiteral("line"), QStringLiteral("short"), 5);

    const Deliveries deliveries = deliveriesOnceAnswered(reading, 2);

    ASSERT_EQ(deliveries->size(), 2u);
    ASSERT_TRUE(deliveries->at(0).has_value());
    ASSERT_TRUE(deliveries->at(1).has_value());
    EXPECT_EQ(deliveries->at(1)->nearbyText, OneLineRecognizer::line());
    EXPECT_EQ(deliveries->at(1)->beforeCursor, deliveries->at(0)->beforeCursor);
}

TEST_F(WritingContextCaptureTest, AReadOnlyAreaGivesItsShownTextAsTheTextBefore)
{
    show(QStringLiteral("terminal"), QStringLiteral("$ make\\nall done"), 0);

    const Delivery delivery = captureOnceAnswered(target());

    ASSERT_TRUE(delivery.snapshot.has_value());
    EXPECT_EQ(delivery.snapshot->beforeCursor, QStringLiteral("$ make\nall done"));
    EXPECT_EQ(delivery.snapshot->afterCursor, QString());
}

TEST_F(WritingContextCaptureTest, ATerminalGivesNeitherNearbyTextNorRecipientsNorScreenText)
{
    // Launched from xterm's desktop entry, the window counts as a terminal.
    TemporaryFolder entries;
    entries.writeFile(QStringLiteral("xterm.desktop"), "[Desktop Entry]\nType=Application\nName=XTerm\n");
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE"), entries.filePath(QStringLiteral("xterm.desktop")));
    window.reset();
    start(environment);
    ASSERT_FALSE(HasFatalFailure());
    identity = AppIdentity::shared().identifier(window->processId());
    ASSERT_EQ(identity, QStringLiteral("xterm"));
    ASSERT_TRUE(window->command(QStringLiteral("text area To: Ann Lee")));
    show(QStringLiteral("terminal"), QStringLiteral("$ make\\nall done"), 0);
    defaults.setValue(ScreenTextSwitch::settingKey, true);
    FocusedWritingContextService reading {AtSpiClient::shared(), defaults, &screen};

    const Deliveries deliveries = deliveriesOnceAnswered(reading, 1);

    ASSERT_FALSE(deliveries->empty());
    QTest::qWait(300);
    ASSERT_EQ(deliveries->size(), 1u) << "a terminal is never filled from the screen";
    ASSERT_TRUE(deliveries->front().has_value());
    EXPECT_EQ(deliveries->front()->beforeCursor, QStringLiteral("$ make\nall done"));
    EXPECT_EQ(deliveries->front()->afterCursor, QString());
    EXPECT_EQ(deliveries->front()->nearbyText, QString());
    EXPECT_TRUE(deliveries->front()->recipients.isEmpty());
}

TEST_F(WritingContextCaptureTest, AFieldShowingItsPlaceholderGivesNoTextUpToItsLimit)
{
    const struct {
        int length;
        bool isPlaceholderTested;
    } cases[] {{120, true}, {121, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.length);
        const QString placeholder = QString(testCase.length, QLatin1Char('p'));
        ASSERT_TRUE(window->command(QStringLiteral("name line %1").arg(placeholder)));
        show(QStringLiteral("line"), placeholder, 5);

        const WritingContextSnapshot snapshot =
            captureOnceAnswered(target()).snapshot.value_or(WritingContextSnapshot {});

        EXPECT_EQ(snapshot.beforeCursor, testCase.isPlaceholderTested ? QString() : placeholder.left(5));
        EXPECT_EQ(snapshot.afterCursor, testCase.isPlaceholderTested ? QString() : placeholder.mid(5));
    }
}

TEST_F(WritingContextCaptureTest, ALongWindowTitleKeepsItsFirstCharacters)
{
    QString title;
    for (int index = 0; index < 20; ++index) {
        title += QStringLiteral("Title%1wxyz").arg(index % 10);
    }
    ASSERT_EQ(title.size(), 200);
    ASSERT_TRUE(window->command(QStringLiteral("title %1").arg(title)));
    show(QStringLiteral("line"), QStringLiteral("plain words"), 5);

    const Delivery delivery = captureOnceAnswered(target());

    ASSERT_TRUE(delivery.snapshot.has_value());
    EXPECT_EQ(delivery.snapshot->windowTitle, title.left(160));
}
