#include "Controllers/UpdateWindowController.h"
#include "Services/UpdateService.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/ProcessNetworkSessions.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/TarvikQml.h"
#include "Views/Updates/UpdateSheetModel.h"

#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const AppVersion offer {
    "99.1", {"Faster start", "A calmer menu"}, QUrl("https://127.0.0.1/Tarvik.tar.xz"), QString(64, 'a'), std::nullopt};

class UpdateSheetTest : public ::testing::Test {
protected:
    void TearDown() override { finishProcessNetworkSessions(); }

    std::unique_ptr<UpdateService> makeService()
    {
        UpdateServiceOptions options;
        options.website = QUrl(server.baseURL());
        options.executablePath = folder.filePath("nowhere/bin/tarvik");
        options.now = [] { return QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC); };
        return std::make_unique<UpdateService>(defaults, std::move(options));
    }

    // The sheet drawn offscreen over a stand-in model, so each look can be set directly.
    QImage render(QQmlPropertyMap& model, bool dark, const QString& name)
    {
        QQuickView view;
        TarvikQml::prepare(*view.engine());
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        view.setInitialProperties({{"model", QVariant::fromValue<QObject*>(&model)}, {"dark", dark}});
        view.setSource(TarvikQml::fileUrl("Views/Updates/UpdateSheet.qml"));
        EXPECT_NE(view.rootObject(), nullptr) << view.errors().value(0).toString().toStdString();
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.grabWindow();
        if (const QByteArray folderForPictures = qgetenv("TARVIK_VIEW_PICTURES"); !folderForPictures.isEmpty()) {
            image.save(QString::fromLocal8Bit(folderForPictures) + "/" + name + ".png");
        }
        lastVisible.clear();
        for (const char* item : {"progressBlock", "errorRow", "autoUpdate", "skipButton", "installButton"}) {
            if (const auto* found = view.rootObject()->findChild<QQuickItem*>(item); found && found->isVisible()) {
                lastVisible.append(item);
            }
        }
        return image;
    }

    static void fill(QQmlPropertyMap& model, bool installing, const QString& error)
    {
        model.insert("title", "A new version of Tarvik is available");
        model.insert("subtitle", "Tarvik 99.1 is ready. You have 0.1.0.");
        model.insert("notesHeading", "What’s new in 99.1");
        model.insert("releaseNotes",
                     QStringList {"Faster start",
                                  "A calmer menu that wraps over more than one line "
                                  "when its text is long enough to need it"});
        model.insert("isInstalling", installing);
        model.insert("installPhase", "Downloading");
        model.insert("installProgress", 0.42);
        model.insert("percentText", "42%");
        model.insert("installStatus", "12.4 MB of 30 MB • 6.2 MB/s • 41%");
        model.insert("installError", error);
        model.insert("autoUpdate", true);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    LoopbackHTTPServer server;
    QStringList lastVisible;
};

TEST_F(UpdateSheetTest, SaysWhatIsOffered)
{
    const auto service = makeService();
    UpdateSheetModel model(*service, defaults, offer);
    EXPECT_EQ(model.title(), "A new version of Tarvik is available");
    EXPECT_EQ(model.subtitle(), "Tarvik 99.1 is ready. You have " + AppVersion::currentVersion() + ".");
    EXPECT_EQ(model.notesHeading(), QString::fromUtf8("What\u2019s new in 99.1"));
    EXPECT_EQ(model.releaseNotes(), offer.releaseNotes);
    const std::vector<std::pair<double, const char*>> percents = {
        {0, "0%"}, {0.426, "42%"}, {0.999, "99%"}, {1, "100%"}};
    for (const auto& [progress, text] : percents) {
        EXPECT_EQ(UpdateSheetModel::percentText(progress), text) << progress;
    }
}

TEST_F(UpdateSheetTest, SkipAndRemindStoreTheirAnswerAndClose)
{
    const auto service = makeService();
    UpdateSheetModel model(*service, defaults, offer);
    QSignalSpy dismissed(&model, &UpdateSheetModel::dismissRequested);

    model.skipThisVersion();
    EXPECT_EQ(defaults.persistedValue("skippedVersion"), QVariant("99.1"));
    model.remindMeLater();
    EXPECT_EQ(defaults.persistedValue("lastUpdateReminderDate"),
              QVariant(QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC)));
    EXPECT_EQ(dismissed.count(), 2);

    model.setAutoUpdate(false);
    EXPECT_EQ(defaults.persistedValue("autoUpdate"), QVariant(false));
}

TEST_F(UpdateSheetTest, InstallStaysOpenAndShowsTheInstallingLook)
{
    LoopbackHTTPServer::Reply slow = LoopbackHTTPServer::Reply::raw(200, "not an archive");
    slow.delay = std::chrono::milliseconds(300);
    server.route("GET", "/Tarvik.tar.xz", slow);
    const auto service = makeService();
    AppVersion local = offer;
    local.downloadURL = QUrl(server.baseURL() + "/Tarvik.tar.xz");
    UpdateSheetModel model(*service, defaults, local);
    QSignalSpy dismissed(&model, &UpdateSheetModel::dismissRequested);

    model.installUpdate();

    EXPECT_TRUE(model.isInstalling());
    EXPECT_EQ(model.installPhase(), "Downloading");
    // The service outlives its installation, as the app's one service does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model.isInstalling(); }, 10'000));
    EXPECT_EQ(dismissed.count(), 0);
}

TEST_F(UpdateSheetTest, DrawsBothLooksWithAndWithoutAnError)
{
    struct Case {
        const char* name;
        bool installing;
        QString error;
        QStringList visible;
    };
    const std::vector<Case> cases = {
        {"offer", false, "", {"autoUpdate", "skipButton", "installButton"}},
        {"offer-error",
         false,
         "The downloaded update failed verification.",
         {"errorRow", "autoUpdate", "skipButton", "installButton"}},
        {"installing", true, "", {"progressBlock"}},
        {"installing-error", true, "The downloaded update failed verification.", {"progressBlock", "errorRow"}},
    };
    for (const Case& test : cases) {
        for (const bool dark : {false, true}) {
            QQmlPropertyMap model;
            fill(model, test.installing, test.error);
            const QImage image =
                render(model, dark, QString("update-sheet-%1-%2").arg(test.name, dark ? "dark" : "light"));
            EXPECT_EQ(image.width(), 600) << test.name;
            EXPECT_EQ(lastVisible, test.visible) << test.name;
        }
    }
}

TEST_F(UpdateSheetTest, KeepsOneWindowAndRaisesItAgain)
{
    const auto service = makeService();
    UpdateWindowController windows(*service, defaults);

    windows.show(offer);
    QQuickView* first = windows.window();
    ASSERT_NE(first, nullptr);
    windows.show(offer);

    EXPECT_EQ(windows.window(), first);
    EXPECT_EQ(first->title(), "Software Update");
    EXPECT_EQ(first->minimumSize(), first->maximumSize());
    EXPECT_EQ(first->width(), 600);
}

}
