#pragma once

// Asks for the desktop's accessibility support, which pasting into other apps needs. The
// application wires the field-access layer's request here.
class AccessibilityPermissionRequester {
public:
    virtual ~AccessibilityPermissionRequester() = default;

    // With `force`, asks even when it was asked before.
    virtual void requestAccessibilityPermission(bool force) = 0;
};
