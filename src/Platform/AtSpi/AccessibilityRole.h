#pragma once

#include <QString>
#include <optional>

// The role and subrole of an element by the names the field readers and walks use
// ("AXTextArea", "AXStaticText", "AXGroup", …), and whether it takes typing.
struct AccessibilityRole {
    QString role; // empty for an element the walks treat as a plain container
    std::optional<QString> subrole;
    bool isEditable = false;

    bool operator==(const AccessibilityRole&) const = default;
};
