#include "Views/MainWindow.h"

#include "Views/AppNavigator.h"
#include "Views/PageTable.h"
#include "Views/TarvikQml.h"

#include <QIcon>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QTextStream>

MainWindow::MainWindow(AppNavigator& navigator, PageTable& pages)
{
    setObjectName(QStringLiteral("main-dashboard"));
    setTitle(QStringLiteral("Tarvik"));
    setIcon(QIcon(QStringLiteral(":/symbols/app-logo.svg")));
    TarvikQml::prepare(*engine());
    setResizeMode(QQuickView::SizeRootObjectToView);
    setInitialProperties({{QStringLiteral("navigator"), QVariant::fromValue(&navigator)},
                          {QStringLiteral("pages"), QVariant::fromValue(&pages)}});
    setSource(TarvikQml::fileUrl(QStringLiteral("Views/MainView.qml")));
    for (const QQmlError& error : errors()) {
        QTextStream(stderr) << error.toString() << '\n';
    }
    resize(1200, 800);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QQuickView::showEvent(event);
    emit shown();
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
