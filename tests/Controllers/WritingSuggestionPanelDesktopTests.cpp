#include "Controllers/WritingSuggestionPanel.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/X11/X11SuggestionKeyGrab.h"
#include "Platform/X11/XcbHandles.h"
#include "Support/HelperProcess.h"
#include "Support/InputActivityDesktopFixture.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>

// What a screen reader hears of other apps: objects that become showing, with their names, as
// the accessibility bus reports them.
class ShowingListener : public QObject {
    Q_OBJECT

public:
    bool listen()
    {
        QDBusConnection bus = AtSpiClient::shared().connection();
        if (!bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                         QStringLiteral("StateChanged"), this, SLOT(stateChanged(QDBusMessage)))) {
            return false;
        }
        // Apps send events only while some client has asked for them.
        QDBusMessage registration = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration.setArguments({QStringLiteral("object:state-changed:showing")});
        return bus.call(registration, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
    }

    // The names of the objects that became showing, read as they came.
    QStringList names;

private slots:
    void stateChanged(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 2 || arguments.at(0).toString() != QLatin1String("showing")
            || arguments.at(1).toInt() != 1) {
            return;
        }
        // Asked without blocking: the object may live in this very process.
        QDBusMessage ask =
            QDBusMessage::createMethodCall(message.service(), message.path(),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        ask.setArguments({QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
        auto* watcher = new QDBusPendingCallWatcher(AtSpiClient::shared().connection().asyncCall(ask), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
            const QDBusMessage reply = watcher->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                names.append(reply.arguments().first().value<QDBusVariant>().variant().toString());
            }
            watcher->deleteLater();
        });
    }
};

namespace {

using Key = WritingSuggestionPanelKey;
using Case = Key::Case;
using Kind = WritingSuggestions::Kind;

// The panel over the test window's text area with the real key grab and raw input; the companion
// is played by `handles`, which says whether a key is handled, and the keys it was offered are
// kept in order.
class WritingSuggestionPanelDesktopTest : public InputActivityDesktopFixture {
protected:
    void SetUp() override
    {
        InputActivityDesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(window->command(QStringLiteral("focus area")));
        area = focusedField(QStringLiteral("Multi field"));
        ASSERT_TRUE(area);
        panel.setOnKey([this](const Key& key) {
            offered.push_back(key);
            return handles(key);
        });
        panel.setOnClick([this] { ++clicks; });
    }

    bool showSuggestion() { return panel.show(QStringLiteral("see you then."), Kind::draft, caret, true, false); }

    // What the area holds once it holds `expected`, or at last.
    QString areaText(const QString& expected) { return awaitText(*area, expected); }

    // Long enough for a key to have gone through the grab, the main thread and the app.
    static void settle() { QTest::qWait(400); }

    const QRectF caret {120, 140, 2, 18};
    // The panel in a process of its own on the display, as the app shows it; "panel WINDOW X Y W H"
    // split into its numbers once shown.
    std::optional<std::vector<qint64>> showInHost(HelperProcess& host)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        // On the accessibility bus first, so that it knows which events a screen reader listens for.
        if (!host.start(QStringLiteral(TARVIK_SUGGESTION_PANEL_HOST), environment)
            || !QTest::qWaitFor([&] { return client.application(host.processId()).has_value(); }, 10000)) {
            return std::nullopt;
        }
        const auto said = host.query(QStringLiteral("show %1 %2").arg(caret.x()).arg(caret.y()));
        if (!said || said->isEmpty() || !said->last().startsWith(QLatin1String("panel "))) {
            return std::nullopt;
        }
        std::vector<qint64> numbers;
        for (const QString& word : said->last().split(QLatin1Char(' ')).mid(1)) {
            numbers.push_back(word.toLongLong());
        }
        return numbers;
    }

    std::function<bool(const Key&)> handles = [](const Key&) { return true; };
    std::vector<Key> offered;
    int clicks = 0;
    FieldPointer area;
    WritingSuggestionPanel panel {
        [this] { return std::make_unique<X11SuggestionKeyGrab>([this] { activity.noteKey(); }); }};
};

TEST_F(WritingSuggestionPanelDesktopTest, ShowsByTheCaretOverAFullScreenWindowWithoutTakingTheFocus)
{
    ASSERT_TRUE(window->command(QStringLiteral("fullscreen")));
    ASSERT_TRUE(focusedField(QStringLiteral("Multi field")));
    HelperProcess host;
    const auto shown = showInHost(host);
    ASSERT_TRUE(shown.has_value());
    const auto panelWindow = static_cast<xcb_window_t>(shown->at(0));
    EXPECT_EQ(QPoint(shown->at(1), shown->at(2)), QPoint(108, 164));
    EXPECT_EQ(shown->at(3), 480);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, panelWindow), nullptr));
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->override_redirect);
    EXPECT_EQ(attributes->map_state, XCB_MAP_STATE_VIEWABLE);
    // The panel is the topmost of the root's children, above the full-screen window.
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    ASSERT_TRUE(tree);
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::optional<xcb_window_t> topmostViewable;
    for (int index = count - 1; index >= 0 && !topmostViewable; --index) {
        const XcbReply<xcb_get_window_attributes_reply_t> child(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[index]), nullptr));
        if (child && child->map_state == XCB_MAP_STATE_VIEWABLE) {
            topmostViewable = children[index];
        }
    }
    EXPECT_EQ(topmostViewable, panelWindow);
    xcb_disconnect(connection);

    settle();
    EXPECT_EQ(FrontApplication::shared().processIdentifier(), window->processId());
    EXPECT_TRUE(focusedField(QStringLiteral("Multi field")));
    input.type(QStringLiteral("ok"));
    EXPECT_EQ(areaText(QStringLiteral("ok")), QStringLiteral("ok"));
}

TEST_F(WritingSuggestionPanelDesktopTest, TheAnnouncementReachesAScreenReaderOnTheAccessibilityBus)
{
    ShowingListener listener;
    ASSERT_TRUE(listener.listen());
    HelperProcess host;
    ASSERT_TRUE(showInHost(host).has_value());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return listener.names.contains(QStringLiteral("Suggested draft: See you at noon. Bring the notes.. Press "
                                                          "Tab to accept, Control-Right Arrow for one sentence, or "
                                                          "Escape to dismiss."));
        },
        10000))
        << listener.names.join(QLatin1Char('|')).toStdString();
}

TEST_F(WritingSuggestionPanelDesktopTest, ATabTheCompanionHandlesIsKeptFromTheFieldAndOneItDoesNotReachesIt)
{
    ASSERT_TRUE(showSuggestion());
    settle();
    const quint64 before = activity.currentRevision();
    input.tap(QStringLiteral("TAB"));
    settle();
    EXPECT_EQ(offered, std::vector<Key> {Key(Case::accept)});
    EXPECT_EQ(areaText(QString()), QString());
    EXPECT_EQ(activity.currentRevision(), before);

    handles = [](const Key&) { return false; };
    input.tap(QStringLiteral("TAB"));
    EXPECT_EQ(areaText(QStringLiteral("\t")), QStringLiteral("\t"));
    EXPECT_GT(activity.currentRevision(), before);
}

TEST_F(WritingSuggestionPanelDesktopTest, AKeyPressedBeforeAKeptTabIsReleasedReachesTheField)
{
    ASSERT_TRUE(showSuggestion());
    settle();
    input.key(QStringLiteral("TAB"), true);
    settle();
    ASSERT_TRUE(input.type(QStringLiteral("x")));
    settle();
    input.key(QStringLiteral("TAB"), false);
    EXPECT_EQ(areaText(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(offered, (std::vector<Key> {Key(Case::accept), Key::typed(QStringLiteral("x"))}));
}

TEST_F(WritingSuggestionPanelDesktopTest, ControlAndThenControlRightIsOfferedAsOneSentenceAlone)
{
    ASSERT_TRUE(showSuggestion());
    settle();
    input.key(QStringLiteral("LCTL"), true);
    settle();
    input.key(QStringLiteral("RGHT"), true);
    input.key(QStringLiteral("RGHT"), false);
    input.key(QStringLiteral("LCTL"), false);
    settle();
    EXPECT_EQ(offered, std::vector<Key> {Key(Case::acceptSentence)});
}

TEST_F(WritingSuggestionPanelDesktopTest, AWheelTurnClosesNothingAndAClickElsewhereIsReported)
{
    ASSERT_TRUE(showSuggestion());
    settle();
    input.click(4);
    input.click(5);
    settle();
    EXPECT_EQ(clicks, 0);
    input.click(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, 5000));
}

TEST_F(WritingSuggestionPanelDesktopTest, ATabHeldByAnotherClientShowsNothing)
{
    X11SuggestionKeyGrab other({});
    ASSERT_EQ(other.start(false), SuggestionKeyGrab::Outcome::granted);
    EXPECT_FALSE(showSuggestion());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(WritingSuggestionPanelDesktopTest, TarviksOwnPasteWhileAKeptTabIsHeldPastes)
{
    ASSERT_TRUE(window->command(QStringLiteral("copy pasted")));
    ASSERT_TRUE(showSuggestion());
    settle();
    input.key(QStringLiteral("TAB"), true);
    QTest::qWait(300);
    XTestKeyboard poster;
    ASSERT_TRUE(poster.pressChord({XKB_KEY_Control_L, XKB_KEY_v}));
    EXPECT_EQ(areaText(QStringLiteral("pasted")), QStringLiteral("pasted"));
    input.key(QStringLiteral("TAB"), false);
    settle();
    EXPECT_EQ(areaText(QStringLiteral("pasted")), QStringLiteral("pasted"));
}

}

#include "WritingSuggestionPanelDesktopTests.moc"
