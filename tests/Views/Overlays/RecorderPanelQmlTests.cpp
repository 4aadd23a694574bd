#include "Controllers/MiniRecorderWindowController.h"
#include "Views/Overlays/MiniRecorderViewFixture.h"
#include "Views/TarvikQml.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

namespace {

// The panel's view for the fixture's pill, springs off, after its first frame.
class PanelView {
public:
    explicit PanelView(MiniRecorderView& pill)
    {
        view.setColor(backdrop);
        TarvikQml::prepare(*view.engine());
        view.setInitialProperties(
            {{QStringLiteral("view"), QVariant::fromValue(&pill)}, {QStringLiteral("animated"), false}});
        view.setSource(TarvikQml::fileUrl(QStringLiteral("Views/Overlays/RecorderPanel.qml")));
        view.resize(520, 84);
        QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [this] { ++frames; });
        view.show();
    }

    bool drawn()
    {
        const int before = frames;
        view.update();
        return QTest::qWaitFor([&] { return frames > before; }, 5000);
    }

    QQuickItem* pill() const { return view.rootObject()->findChild<QQuickItem*>(QStringLiteral("pill")); }

    static constexpr QRgb backdrop = qRgb(0x20, 0x60, 0xa0);
    QQuickView view;
    int frames = 0;
};

}

TEST_F(MiniRecorderViewTest, PanelDrawsThePillCentredInEachPhaseOnAClearArea)
{
    using Phase = MiniRecorderView::RecorderPhase;
    const std::function<void()> enter[] = {
        [] {},
        [this] { pill->setLanguageFeedbackCode(QStringLiteral("de")); },
        [this] { pill->setIsWarmingUp(true); },
        [this] { pill->setIsProcessing(true); },
        [this] { pill->setIsListening(true); },
    };
    const Phase phases[] = {Phase::idle, Phase::languageChanged, Phase::warming, Phase::processing, Phase::recording};
    for (std::size_t index = 0; index < std::size(phases); ++index) {
        useMicrophones({builtInMicrophone});
        enter[index]();
        ASSERT_EQ(pill->displayPhase(), phases[index]);
        PanelView panel(*pill);
        ASSERT_NE(panel.view.rootObject(), nullptr) << panel.view.errors().value(0).toString().toStdString();
        ASSERT_TRUE(panel.drawn());
        QQuickItem* drawnPill = panel.pill();
        ASSERT_NE(drawnPill, nullptr);
        EXPECT_EQ(drawnPill->width(), pill->pillWidth()) << index;
        EXPECT_EQ(drawnPill->height(), pill->pillHeight()) << index;
        EXPECT_NEAR(drawnPill->x(), (520 - pill->pillWidth()) / 2, 0.5) << index;

        const QImage image = panel.view.grabWindow();
        EXPECT_EQ(image.pixel(2, 2), PanelView::backdrop) << "the panel's corner is clear, phase " << index;
        const QPoint insideEdge(int(drawnPill->x()) + 3, int(drawnPill->y() + drawnPill->height() / 2));
        EXPECT_NE(image.pixel(insideEdge), PanelView::backdrop) << "the pill is drawn, phase " << index;
    }
}

TEST_F(MiniRecorderViewTest, HoveringWidensOnlyARecordingPill)
{
    PanelView panel(*pill);
    ASSERT_TRUE(panel.drawn());
    const QPoint middle(260, 42);
    QTest::mouseMove(&panel.view, middle);
    ASSERT_TRUE(panel.drawn());
    EXPECT_FALSE(pill->expanded()) << "idle";
    QTest::mouseMove(&panel.view, QPoint(5, 5));

    pill->setIsListening(true);
    ASSERT_TRUE(panel.drawn());
    QTest::mouseMove(&panel.view, middle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pill->expanded(); }, 2000));
    ASSERT_TRUE(panel.drawn());
    EXPECT_EQ(panel.pill()->width(), 460);
    QTest::mouseMove(&panel.view, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pill->expanded(); }, 2000));
    EXPECT_EQ(pill->pillWidth(), 250);
}

TEST_F(MiniRecorderViewTest, ANoticeWiderThanThePillShowsWholeOnMoreLines)
{
    const QString notice = QString::fromUtf8(MiniRecorderWindowController::clipboardTakenNotice);
    pill->setIsProcessing(true);
    pill->setStatusMessage(notice);
    PanelView panel(*pill);
    ASSERT_NE(panel.view.rootObject(), nullptr) << panel.view.errors().value(0).toString().toStdString();
    ASSERT_TRUE(panel.drawn());
    QQuickItem* label = nullptr;
    for (QQuickItem* item : panel.pill()->findChildren<QQuickItem*>()) {
        if (item->isVisible() && item->property("text").toString() == notice) {
            label = item;
        }
    }
    ASSERT_NE(label, nullptr) << "the notice is not shown";
    EXPECT_FALSE(label->property("truncated").toBool()) << "the notice is cut";
    EXPECT_GE(label->property("lineCount").toInt(), 2);
    EXPECT_LE(label->property("contentHeight").toDouble(), panel.pill()->height());
    EXPECT_LE(panel.pill()->height(), panel.view.height()) << "the taller pill fits the panel";
}
