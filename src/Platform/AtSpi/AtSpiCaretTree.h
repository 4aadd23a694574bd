#pragma once

#include "Models/TextRange.h"
#include "Platform/AtSpi/AtSpiObject.h"

#include <QString>
#include <optional>
#include <vector>

class AtSpiClient;

// The caret-holder search's tree over AT-SPI objects. AT-SPI has no text views that share one
// text storage, so no object has shared text elements: only a focused text object holds the caret.
class AtSpiCaretTree {
public:
    using Element = AtSpiObject;

    explicit AtSpiCaretTree(AtSpiClient& client)
        : client_(client)
    {
    }

    QString role(const Element& element) const;
    std::vector<Element> children(const Element& element) const;
    bool isFocused(const Element& element) const;
    std::vector<Element> sharedTextElements(const Element&) const { return {}; }
    std::optional<TextRange> selection(const Element& element) const;
    std::optional<TextRange> visibleCharacters(const Element& element) const;
    bool isSame(const Element& element, const Element& other) const { return element == other; }

private:
    AtSpiClient& client_;
};
