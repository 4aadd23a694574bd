#pragma once

#include <QQuickView>

class AppNavigator;
class PageTable;

// The main window ("main-dashboard", 1200 by 800) showing the main view over the navigator and
// the app's pages.
// Reports each time it is shown, for what runs when the main view comes into view, and the
// standard quit keys, which no view inside may take.
class MainWindow : public QQuickView {
    Q_OBJECT

public:
    MainWindow(AppNavigator& navigator, PageTable& pages);

signals:
    void shown();
    void quitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
};
