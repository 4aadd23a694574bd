#pragma once

#include <QQuickView>
#include <memory>

class AppNavigator;
class DefaultsStore;
class PageTable;
class SetupGuideMaker;
class SetupGuideModel;

// The main window ("main-dashboard", 1200 by 800): the setup guide as its whole content until
// onboarding is completed or postponed, then the main view over the navigator and the app's pages.
// Either is made when the window is first shown.
// Reports each time the main view comes into view, for what runs then, and the standard quit keys,
// which no view inside may take.
class MainWindow : public QQuickView {
    Q_OBJECT

public:
    MainWindow(AppNavigator& navigator, PageTable& pages, SetupGuideMaker& setupGuides, DefaultsStore& defaults);
    ~MainWindow() override;

signals:
    void shown();
    void quitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The guide or the main view, as "hasCompletedOnboarding" says; false when it already shows.
    bool showContent();

    AppNavigator& navigator_;
    PageTable& pages_;
    SetupGuideMaker& setupGuides_;
    DefaultsStore& defaults_;
    // The first run's guide while it is the content.
    std::unique_ptr<SetupGuideModel> firstRunGuide_;
    bool showsMainView_ = false;
};
