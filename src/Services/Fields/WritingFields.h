#pragma once

#include "Services/Fields/WritingField.h"
#include "Services/Fields/WritingFieldAdapter.h"

#include <functional>
#include <memory>
#include <vector>

// Picks the reader for the field focused in an app: the accessibility reader's text field, else
// the first app-specific adapter that takes over, else whatever the app has focused.
namespace WritingFields {

// Built once, on first use. Empty on this platform: no app here needs a reader of its own (an
// edited slide text box reads as an ordinary field).
const std::vector<std::unique_ptr<WritingFieldAdapter>>& adapters();

// `fresh` is handed to the adapters; the accessibility reader always reads afresh. Blocks the
// caller while the app answers.
WritingFieldPointer focused(qint64 processIdentifier, bool fresh);

// The same choice over given parts, so it can be checked without apps: the accessibility
// reader's field, the adapters and the lookup of an app's identity.
WritingFieldPointer choose(qint64 processIdentifier, bool fresh, const WritingFieldPointer& accessibilityField,
                           const std::vector<std::unique_ptr<WritingFieldAdapter>>& adapters,
                           const std::function<std::optional<QString>(qint64)>& bundleIdentifier);

}
