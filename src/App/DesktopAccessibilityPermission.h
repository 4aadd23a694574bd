#pragma once

#include "Controllers/AccessibilityPermissionRequester.h"

#include <functional>
#include <utility>

// The pill's "Turn On" asks through the same request the dictation desktop makes, so both offer
// the one prompt and remember the one answer.
class DesktopAccessibilityPermission : public AccessibilityPermissionRequester {
public:
    explicit DesktopAccessibilityPermission(std::function<void(bool force)> request)
        : request_(std::move(request))
    {
    }

    void requestAccessibilityPermission(bool force) override { request_(force); }

private:
    std::function<void(bool force)> request_;
};
