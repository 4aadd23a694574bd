#include "Services/Fields/WritingFields.h"

#include "Platform/AtSpi/FocusedTextField.h"
#include "Platform/X11/AppIdentity.h"

namespace WritingFields {

const std::vector<std::unique_ptr<WritingFieldAdapter>>& adapters()
{
    static const std::vector<std::unique_ptr<WritingFieldAdapter>> list;
    return list;
}

WritingFieldPointer focused(qint64 processIdentifier, bool fresh)
{
    return choose(processIdentifier, fresh, FocusedTextField::focused(processIdentifier), adapters(),
                  [](qint64 process) { return AppIdentity::shared().identifier(process); });
}

WritingFieldPointer choose(qint64 processIdentifier, bool fresh, const WritingFieldPointer& accessibilityField,
                           const std::vector<std::unique_ptr<WritingFieldAdapter>>& adapters,
                           const std::function<std::optional<QString>(qint64)>& bundleIdentifier)
{
    if (accessibilityField && accessibilityField->isTextInput()) {
        return accessibilityField;
    }
    if (!adapters.empty()) {
        if (const std::optional<QString> identifier = bundleIdentifier(processIdentifier)) {
            const std::optional<AtSpiObject> focus =
                accessibilityField ? accessibilityField->accessibilityElement() : std::nullopt;
            for (const std::unique_ptr<WritingFieldAdapter>& adapter : adapters) {
                if (WritingFieldPointer field = adapter->field(processIdentifier, *identifier, focus, fresh)) {
                    return field;
                }
            }
        }
    }
    return accessibilityField;
}

}
