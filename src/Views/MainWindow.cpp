#include "Views/MainWindow.h"

#include "Views/AppNavigator.h"
#include "Views/TarvikQml.h"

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
    view_->setInitialProperties({{QStringLiteral("navigator"), QVariant::fromValue(&navigator)}});
    view_->setSource(TarvikQml::fileUrl(QStringLiteral("Views/MainView.qml")));
    for (const QQmlError& error : view_->errors()) {
        QTextStream(stderr) << error.toString() << '\n';
    }
    setCentralWidget(view_);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        emit shown();
    }
}
