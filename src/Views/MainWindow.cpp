#include "Views/MainWindow.h"

#include "Models/HotkeyOption.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/PageTable.h"
#include "Views/Screens/Setup/SetupGuideMaker.h"
#include "Views/TarvikQml.h"

#include <QIcon>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QTextStream>

namespace {

const QString mainWindowOnboardingKey = QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey);

}

MainWindow::MainWindow(AppNavigator& navigator, PageTable& pages, SetupGuideMaker& setupGuides, DefaultsStore& defaults)
    : navigator_(navigator)
    , pages_(pages)
    , setupGuides_(setupGuides)
    , defaults_(defaults)
{
    setObjectName(QStringLiteral("main-dashboard"));
    setTitle(QStringLiteral("Tarvik"));
    setIcon(QIcon(QStringLiteral(":/symbols/app-logo.svg")));
    TarvikQml::prepare(*engine());
    setResizeMode(QQuickView::SizeRootObjectToView);
    // The content waits for the first showing: the first run's guide starts fetching a speech
    // model as it is made, and its progress is shown on the guide.
    connect(&defaults_, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == mainWindowOnboardingKey) {
            // Queued: the guide that set it is still in the click that finished it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Before the first showing there is no content to swap yet.
                    if (rootObject() && showContent() && showsMainView_ && isVisible()) {
                        emit shown();
                    }
                },
                Qt::QueuedConnection);
        }
    });
    // The setup guide's minimum, as its first run or as the sheet over the main view.
    setMinimumSize(QSize(860, 620));
    resize(1200, 800);
}

MainWindow::~MainWindow()
{
    // The view goes before the first-run guide it shows, so no binding of it reads a guide
    // that is already gone.
    setSource(QUrl());
}

bool MainWindow::showContent()
{
    const bool onboarded = defaults_.boolValue(mainWindowOnboardingKey);
    if (rootObject() && onboarded == showsMainView_) {
        return false;
    }
    showsMainView_ = onboarded;
    if (onboarded) {
        setInitialProperties({{QStringLiteral("navigator"), QVariant::fromValue(&navigator_)},
                              {QStringLiteral("pages"), QVariant::fromValue(&pages_)},
                              {QStringLiteral("setupGuides"), QVariant::fromValue(&setupGuides_)}});
        setSource(TarvikQml::fileUrl(QStringLiteral("Views/MainView.qml")));
        firstRunGuide_.reset();
    } else {
        firstRunGuide_ = setupGuides_.make(SetupGuideModel::Mode::firstRun);
        setInitialProperties({{QStringLiteral("guide"), QVariant::fromValue(firstRunGuide_.get())}});
        setSource(TarvikQml::fileUrl(QStringLiteral("Views/Screens/Setup/SetupGuideView.qml")));
    }
    for (const QQmlError& error : errors()) {
        QTextStream(stderr) << error.toString() << '\n';
    }
    return true;
}

void MainWindow::showEvent(QShowEvent* event)
{
    if (!rootObject()) {
        showContent();
    }
    QQuickView::showEvent(event);
    if (showsMainView_) {
        emit shown();
    }
}

bool MainWindow::event(QEvent* event)
{
    // Seen before the views get the key. Ctrl+Q also where the platform's standard quit key differs.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Quit) || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Q)) {
            emit quitRequested();
            return true;
        }
    }
    return QQuickView::event(event);
}
