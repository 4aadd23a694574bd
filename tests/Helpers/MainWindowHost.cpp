// The app's main window as the app makes it (its pages over the real services, its setup guides,
// the standard defaults store, the theme and the software scene graph), for an onboarded user who
// has chosen an agent tool for rewriting (not yet switched on), brought to the front on the real
// desktop. Steered through standard input, one command a line:
//   show            shows the main window and brings it to the front; says "window MAIN" once it
//                   is active (MAIN is its X window)
//   theme NAME      stores the appearance ("Light" or "Dark")
//   page TITLE      clicks the sidebar row of the page of that title
//   find NAME       waits until the item of that object name is laid out and shown
//   click NAME      clicks that item once it is
//   dialog          says "dialog" once a file dialog is open, or "no dialog" after a minute
//   close           cancels the open file dialog
// An item that never shows is answered with "no item". Each command is answered with "ok". It
// says "ready" once it reads commands.
#include "App/AppPages.h"
#include "App/AppSetupGuides.h"
#include "Models/AppTheme.h"
#include "Models/HotkeyOption.h"
#include "Models/LLMPostProcessingConfiguration.h"
#include "Platform/Desktop/PortalColorScheme.h"
#include "Services/RewritingConfigurationStore.h"
#include "Support/QuickItemSearch.h"
#include "Support/ShownFileDialog.h"
#include "Theme/AppFonts.h"
#include "Theme/Theme.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/MainWindow.h"
#include "Views/PageTable.h"
#include "Views/Screens/Setup/SetupGuideMaker.h"

#include <QApplication>
#include <QFileDialog>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include "HelperCommands.h"

namespace {

// The item, once it is laid out and shown; none when it never is.
QQuickItem* shownItem(MainWindow& window, const QString& name)
{
    QQuickItem* item = nullptr;
    const bool isShown = QTest::qWaitFor(
        [&] {
            item = itemNamed(window.rootObject(), name);
            return item && item->isVisible() && item->width() > 0;
        },
        60000);
    return isShown ? item : nullptr;
}

// Clicks the item, once it is laid out and shown; false when it never is.
bool click(MainWindow& window, const QString& name)
{
    QQuickItem* item = shownItem(window, name);
    if (!item) {
        return false;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}
}

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    DefaultsStore& defaults = AppEnvironment::defaults();
    defaults.setValue(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
    // Its command card, with the button that opens the executable chooser, shows for an agent tool.
    LLMPostProcessingConfiguration rewriting;
    rewriting.provider = LLMProvider::claudeCode;
    rewriting.endpoint.clear();
    RewritingConfigurationStore::shared().save(rewriting);
    AppFonts::registerBundledFonts();
    Theme::install(new Theme(&defaults,
                             new PortalColorScheme(QDBusConnection::sessionBus(),
                                                   QString::fromLatin1(PortalColorScheme::portalService), &app),
                             &app));

    const std::unique_ptr<PageTable> pages = makeAppPages();
    const std::unique_ptr<SetupGuideMaker> guides = makeSetupGuides();
    MainWindow window(AppNavigator::shared(), *pages, *guides, defaults);

    QSocketNotifier input(0, QSocketNotifier::Read);
    readCommands(input, [&window](const QString& line) {
        const QStringList words = line.split(QLatin1Char(' '));
        const QString argument = words.mid(1).join(QLatin1Char(' '));
        if (line == QStringLiteral("show")) {
            window.show();
            window.requestActivate();
            // The first page of a Qt Quick window takes many seconds on a loaded machine.
            if (QTest::qWaitFor([&] { return window.isActive(); }, 120000)) {
                say(qUtf8Printable(QStringLiteral("window %1").arg(window.winId())));
            }
        } else if (words.size() == 2 && words[0] == QStringLiteral("theme")) {
            AppEnvironment::defaults().setValue(QString::fromLatin1(appThemeKey), words[1]);
        } else if (words[0] == QStringLiteral("page")) {
            if (!click(window, QStringLiteral("sidebar-") + argument)) {
                say("no item");
            }
        } else if (words[0] == QStringLiteral("find")) {
            if (!shownItem(window, argument)) {
                say("no item");
            }
        } else if (words[0] == QStringLiteral("click")) {
            if (!click(window, argument)) {
                say("no item");
            }
        } else if (line == QStringLiteral("dialog")) {
            const bool isOpen = QTest::qWaitFor([] { return shownFileDialog() != nullptr; }, 60000);
            say(isOpen ? "dialog" : "no dialog");
        } else if (line == QStringLiteral("close")) {
            if (QFileDialog* dialog = shownFileDialog()) {
                dialog->reject();
            }
        }
        sayDone();
    });
    QTimer::singleShot(0, [] { say("ready"); });
    return app.exec();
}
