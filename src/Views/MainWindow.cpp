#include "Views/MainWindow.h"

#include "Views/AppNavigator.h"
#include "Views/TarvikQml.h"

#include <QIcon>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWidget>
#include <QShowEvent>
#include <QTextStream>

MainWindow::MainWindow(AppNavigator& navigator, QWidget* parent)
    : QMainWindow(parent)
    , view_(new QQuickWidget)
{
    setObjectName(QStringLiteral("main-dashboard"));
    setWindowTitle(QStringLiteral("Tarvik"));
    setWindowIcon(QIcon(QStringLiteral(":/symbols/app-logo.svg")));
    resize(1200, 800);

    TarvikQml::prepare(*view_->engine());
    view_->setResizeMode(QQuickWidget::SizeRootObjectToView);
    // The widget offers no initial properties, so the view is created here and handed to it.
    const QUrl source = TarvikQml::fileUrl(QStringLiteral("Views/MainView.qml"));
    auto* component = new QQmlComponent(view_->engine(), source, view_);
    QObject* mainView =
        component->createWithInitialProperties({{QStringLiteral("navigator"), QVariant::fromValue(&navigator)}});
    if (!mainView) {
        QTextStream(stderr) << component->errorString() << '\n';
    }
    view_->setContent(source, component, mainView);
    setCentralWidget(view_);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        emit shown();
    }
}
