#pragma once

#include "Support/FakeAccessibilityBus.h"
#include "Support/TestScheduler.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"
#include "Views/Screens/Writing/WritingPageServices.h"
#include "Views/Screens/Writing/WritingViewModel.h"

#include <QTest>

// The Writing page's view model over a settings model on real stores (see
// RewritingSettingsFixture), a navigator, a permission monitor of a fake accessibility bus on a
// clock of the test's own, and the services of its learning and suggestion cards. The test stores
// the settings, then calls open().
class WritingPageFixture : public RewritingSettingsFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
        monitor = std::make_unique<PermissionMonitor>(
            PermissionMonitor::Options {.bus = bus.client(), .scheduler = &scheduler});
    }

    void open()
    {
        page.reset();
        auto services = collaborators();
        services.readAccessibilityTrust = [this](QObject*, const std::function<void(bool)>& answered) {
            ++trustReads;
            answered(trusted);
        };
        model = std::make_unique<Model>(services);
        model->setCompanionHooks({noting("companion.settingsChanged"), noting("companion.forgetEverything")});
        page = std::make_unique<WritingViewModel>(writing.collaborators(*model, navigator, *monitor));
    }

    // One tick of the page's once-a-second reading, answered.
    void tick()
    {
        scheduler.advance(WritingViewModel::accessibilityCheckInterval);
        awaitReading();
    }
    void awaitReading()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !monitor->isChecking(); }, 5000));
    }

    // A configuration with a verified connection and no grant yet, or a local one with a model.
    static LLMPostProcessingConfiguration verifiedCloud() { return configured(LLMProvider::openAI); }
    static LLMPostProcessingConfiguration localServer() { return configured(LLMProvider::ollama); }

    void storeCompanion(const WritingCompanionSettings& companion) { companion.save(defaults); }

    FakeAccessibilityBus bus;
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
    std::unique_ptr<PermissionMonitor> monitor;
    AppNavigator navigator {defaults};
    WritingPageServices writing;
    std::unique_ptr<WritingViewModel> page;
    bool trusted = true;
    int trustReads = 0;
};
