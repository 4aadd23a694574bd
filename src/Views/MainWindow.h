#pragma once

#include <QMainWindow>

class AppNavigator;
class QQuickWidget;

// The main window ("main-dashboard", 1200 by 800) showing the main view over the navigator.
// Reports each time it is shown, for what runs when the main view comes into view.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(AppNavigator& navigator, QWidget* parent = nullptr);

    QQuickWidget* view() const { return view_; }

signals:
    void shown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QQuickWidget* view_;
};
