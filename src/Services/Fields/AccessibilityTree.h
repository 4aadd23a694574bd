#pragma once

#include "Platform/AtSpi/AtSpiObject.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class FocusedWritingContextService;

// The tree that the nearby-text walk and the recipient reader walk, over another app's
// accessible objects. A small value holding the service whose readers it uses; each read is
// bounded by the client's time-out and reads as absent on any failure.
class AccessibilityTree {
public:
    using Element = AtSpiObject;

    explicit AccessibilityTree(FocusedWritingContextService& service)
        : service_(service)
    {
    }

    QString role(const Element& element) const;
    std::optional<QString> subrole(const Element& element) const;
    std::optional<Element> parent(const Element& element) const;
    std::vector<Element> children(const Element& element) const;
    std::optional<QRectF> frame(const Element& element) const;
    bool isSame(const Element& element, const Element& other) const { return element == other; }
    // The name, else the description.
    std::optional<QString> title(const Element& element) const;
    // Static text: its short value. A text area that takes no typing (a terminal): the last
    // 1500 units it shows. Anything else: nothing.
    std::optional<QString> text(const Element& element, const QString& role) const;
    bool holdsSecureContent(const Element& element) const;
    // Name, description and placeholder, then the value and title of the label it is labelled by.
    QStringList labels(const Element& element) const;
    std::optional<QString> value(const Element& element) const;

private:
    FocusedWritingContextService& service_;
};
