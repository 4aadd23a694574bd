#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Platform/Recognition/TesseractRecognizer.h"
#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Platform/X11/X11Properties.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Services/Fields/ScreenText.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Observation/WritingObserver.h"
#include "Support/FakeInput.h"
#include "Support/FieldWindowFixture.h"
#include "Support/HelperProcess.h"
#include "Support/KeyGrab.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QThread>
#include <xcb/xcb.h>

namespace {

// Field observation of the test window through the desktop's own readers (the accessibility bus,
// the window manager's active window, the screen), the window being the front app under the
// window manager. Keys come through XTest as from a keyboard.
class WritingObserverDesktopTest : public FieldWindowFixture {
protected:
    void SetUp() override
    {
        FieldWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(AccessibilityStatus::setEnabled(true));
        ASSERT_TRUE(AtSpiFocusTracker::shared().start());
        ASSERT_TRUE(becomesFront(window->processId()));
        ASSERT_TRUE(focusedField(QStringLiteral("Plain field")));
    }

    // Follows the front app's field from now on, learning and suggesting.
    void observe()
    {
        WritingObserver::Environment environment = WritingObserver::Environment::standard(screen);
        environment.defaults = &defaults;
        // Nothing is pasted here, so keys and clicks need no watching.
        environment.watchInput = nullptr;
        observer = std::make_unique<WritingObserver>(WritingObserver::Callbacks {
                                                         .see =
                                                             [this](const std::optional<WritingLook>& look) {
                                                                 noteThread();
                                                                 looks.push_back(look);
                                                             },
                                                         .finish =
                                                             [this](const WrittenMessage& message) {
                                                                 noteThread();
                                                                 messages.push_back(message);
                                                             },
                                                         .cannotRead = [](const NoDraft&) {},
                                                         .reading = [](const std::optional<QRectF>&, bool) {},
                                                     },
                                                     std::move(environment));
        observer->update(
            WritingFollowPolicy {.learns = true, .suggests = true, .excludedApps = {}, .excludedSites = {}});
    }

    void noteThread()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            ++callsOffTheMainThread;
        }
    }

    // Whether the latest look comes to match within 10 s.
    bool lookComes(const std::function<bool(const WritingLook&)>& matches)
    {
        return QTest::qWaitFor([&] { return !looks.empty() && looks.back() && matches(*looks.back()); }, 10000);
    }

    bool emptyFieldIsFollowed()
    {
        return lookComes([](const WritingLook& look) { return look.isEmpty; });
    }

    static std::function<bool(const WritingLook&)> showing(const QString& before, const QString& after = QString())
    {
        return [=](const WritingLook& look) { return look.before == before && look.after == after; };
    }

    // What the latest look showed, for failure messages.
    std::string lastLook() const
    {
        if (looks.empty() || !looks.back()) {
            return "no look";
        }
        return QStringLiteral("before «%1», after «%2», nearby «%3»")
            .arg(looks.back()->before, looks.back()->after, looks.back()->nearby)
            .toStdString();
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    X11WindowCapture windowCapture;
    TesseractRecognizer recognizer;
    ScreenText screen {windowCapture, recognizer, defaults,
                       [] { return FrontApplication::shared().processIdentifier(); }};
    FakeInput input;
    std::vector<std::optional<WritingLook>> looks;
    std::vector<WrittenMessage> messages;
    int callsOffTheMainThread = 0;
    // Last, so it stops before what its callbacks use goes.
    std::unique_ptr<WritingObserver> observer;
};

// Whether the window manager stacks the window of `upper` above that of `lower`.
bool isStackedAbove(qint64 upper, qint64 lower)
{
    const std::optional<std::uint32_t> top = X11ClientWindows::shared().topmostWindow(upper);
    const std::optional<std::uint32_t> bottom = X11ClientWindows::shared().topmostWindow(lower);
    const XcbConnection connection(xcb_connect(nullptr, nullptr));
    if (!top || !bottom || xcb_connection_has_error(connection.get()) != 0) {
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
    const std::vector<std::uint32_t> stacked = X11Properties::words(
        connection.get(), root, X11Properties::atom(connection.get(), "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    // The list runs from the bottom up.
    const auto topAt = std::ranges::find(stacked, *top);
    return topAt != stacked.end() && std::ranges::find(stacked, *bottom) < topAt;
}

}

TEST_F(WritingObserverDesktopTest, TypingGivesLooksOnTheMainThreadWithTheTextAroundTheCaret)
{
    observe();
    ASSERT_TRUE(emptyFieldIsFollowed()) << lastLook();
    ASSERT_TRUE(input.type(QStringLiteral("see you at noon")));
    for (int step = 0; step < 4; ++step) {
        input.tap(QStringLiteral("LEFT"));
    }

    ASSERT_TRUE(lookComes(showing(QStringLiteral("see you at "), QStringLiteral("noon")))) << lastLook();
    const WritingLook& look = *looks.back();
    EXPECT_EQ(look.bundleIdentifier, AppIdentity::shared().identifier(window->processId()));
    EXPECT_EQ(look.surface, InterfaceSurface::singleLine);
    EXPECT_EQ(look.location, 11);
    EXPECT_FALSE(look.hasSelection);
    EXPECT_FALSE(look.isEmpty);
    EXPECT_TRUE(look.hasTyped);
    EXPECT_EQ(callsOffTheMainThread, 0);
}

TEST_F(WritingObserverDesktopTest, ATabGrabbedAndReleasedByAnotherClientLeavesTheFieldFollowed)
{
    observe();
    ASSERT_TRUE(emptyFieldIsFollowed()) << lastLook();
    ASSERT_TRUE(input.type(QStringLiteral("see you")));
    ASSERT_TRUE(lookComes(showing(QStringLiteral("see you")))) << lastLook();
    const QUuid followed = looks.back()->field;
    const std::size_t beforeGrab = looks.size();

    {
        const KeyGrab grab(input.keycode(QStringLiteral("TAB")));
        ASSERT_TRUE(grab.failure().isEmpty()) << grab.failure().toStdString();
        input.key(QStringLiteral("TAB"), true);
        // Held as a deliberate press is: the app sees its window lose the keyboard meanwhile.
        QTest::qWait(700);
        input.key(QStringLiteral("TAB"), false);
    }
    ASSERT_TRUE(input.type(QStringLiteral(" soon")));

    ASSERT_TRUE(lookComes(showing(QStringLiteral("see you soon")))) << lastLook();
    for (std::size_t index = beforeGrab; index < looks.size(); ++index) {
        ASSERT_TRUE(looks[index].has_value()) << "the field was let go at look " << index;
        EXPECT_EQ(looks[index]->field, followed) << index;
    }
}

TEST_F(WritingObserverDesktopTest, AWindowCoveringPartOfTheAppGivesNoneOfItsTextToTheNearbyText)
{
    defaults.setValue(ScreenTextSwitch::settingKey, true);
    ASSERT_TRUE(window->command(QStringLiteral("font 24")));
    ASSERT_TRUE(window->command(QStringLiteral("text area Lunch moves upstairs\\nBring the blue folders")));
    const std::optional<ScreenCapture::Window> app = windowCapture.frontWindow(window->processId());
    ASSERT_TRUE(app.has_value());

    // The text window draws its lines from 200 points in, 60 to 200 points down its own area: so
    // placed, the left part of each line lies over the lower half of the app's window.
    HelperProcess cover;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ASSERT_TRUE(cover.start(QStringLiteral(TARVIK_TEXT_WINDOW), environment));
    ASSERT_TRUE(cover.command(QStringLiteral("above")));
    ASSERT_TRUE(
        cover.command(QStringLiteral("move %1 %2").arg(int(app->frame.left()) - 100).arg(int(app->frame.top()) + 250)));
    ASSERT_TRUE(window->command(QStringLiteral("focus line")));
    ASSERT_TRUE(becomesFront(window->processId()));
    ASSERT_TRUE(focusedField(QStringLiteral("Plain field")));
    ASSERT_TRUE(isStackedAbove(cover.processId(), window->processId()));
    // Recognition takes seconds on a loaded machine: read once ahead, the way an earlier reading
    // under 30 s old is there to be used again.
    ASSERT_TRUE(screen.lines(window->processId(), true).has_value());

    observe();
    ASSERT_TRUE(lookComes([](const WritingLook& look) { return look.nearby.contains(QStringLiteral("folders")); }))
        << "the app's own text was not filled in from the screen: " << lastLook();
    for (const char* covering : {"quick", "brown", "liquor", "dozen", "quartz", "Sphinx"}) {
        EXPECT_FALSE(looks.back()->nearby.contains(QLatin1String(covering), Qt::CaseInsensitive))
            << covering << " in " << lastLook();
    }
}

TEST_F(WritingObserverDesktopTest, ClosingTheWindowAfterTypingDeliversTheMessage)
{
    observe();
    ASSERT_TRUE(emptyFieldIsFollowed()) << lastLook();
    ASSERT_TRUE(input.type(QStringLiteral("see you at noon")));
    ASSERT_TRUE(lookComes(showing(QStringLiteral("see you at noon")))) << lastLook();
    const WritingLook typed = *looks.back();

    ASSERT_TRUE(window->command(QStringLiteral("close")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 10000)) << "nothing was delivered";
    ASSERT_EQ(messages.size(), 1u);
    const WrittenMessage& message = messages.front();
    EXPECT_EQ(message.written, QStringLiteral("see you at noon"));
    EXPECT_EQ(message.field, typed.field);
    EXPECT_EQ(message.surface, InterfaceSurface::singleLine);
    EXPECT_EQ(message.bundleIdentifier, typed.bundleIdentifier);
    EXPECT_EQ(message.appName, typed.appName);
    EXPECT_EQ(message.source, KnowledgeSource::typed);
    EXPECT_EQ(callsOffTheMainThread, 0);
}
