#pragma once

#include "Platform/X11/ActiveWindowWatcher.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/X11InputMonitors.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Services/Input/SystemInputActivity.h"
#include "Support/FakeInput.h"
#include "Support/FieldWindowFixture.h"

// The real input watch on the test display, started once the test window, a process of its own,
// is in front; keys and clicks are injected through XTest.
class InputActivityDesktopFixture : public FieldWindowFixture {
protected:
    void SetUp() override
    {
        FieldWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return FrontApplication::shared().processIdentifier() == window->processId(); }, 10000));
        ASSERT_TRUE(X11RawInputReader::shared().isWatching());
        std::optional<bool> reported;
        activity.start([&](bool isWatched) { reported = isWatched; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return reported.has_value(); }, 10000));
        ASSERT_EQ(reported, true);
    }

    FakeInput input;
    SystemInputActivity activity {std::make_unique<X11InputMonitors>(
        X11RawInputReader::shared(), ActiveWindowWatcher::shared(),
        [] { return FrontApplication::shared().processIdentifier(); }, [] { return true; })};
};
