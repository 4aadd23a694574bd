#pragma once

#include "Services/Fields/WritingField.h"

// An app-specific reader that may take over the field of its app from the accessibility reader.
class WritingFieldAdapter {
public:
    virtual ~WritingFieldAdapter() = default;

    // A field of its own for the app, or nothing when it does not take over. `focus` is the
    // object focused in the app, when there is one.
    virtual WritingFieldPointer field(qint64 processIdentifier, const QString& bundleIdentifier,
                                      const std::optional<AtSpiObject>& focus, bool fresh) const = 0;
};
