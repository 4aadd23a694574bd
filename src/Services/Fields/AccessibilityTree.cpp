#include "Services/Fields/AccessibilityTree.h"

#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiState.h"
#include "Services/Fields/FocusedWritingContextService.h"

namespace {

constexpr quint32 labelledByRelation = 2;
constexpr qsizetype readOnlyAreaTail = 1500;

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

}

QString AccessibilityTree::role(const Element& element) const
{
    const std::optional<AccessibilityRole> role = service_.client_.accessibilityRole(element);
    return role ? role->role : QString();
}

std::optional<QString> AccessibilityTree::subrole(const Element& element) const
{
    const std::optional<AccessibilityRole> role = service_.client_.accessibilityRole(element);
    return role ? role->subrole : std::nullopt;
}

std::optional<AtSpiObject> AccessibilityTree::parent(const Element& element) const
{
    return service_.client_.parent(element);
}

std::vector<AtSpiObject> AccessibilityTree::children(const Element& element) const
{
    return service_.client_.children(element).value_or(std::vector<AtSpiObject> {});
}

std::optional<QRectF> AccessibilityTree::frame(const Element& element) const
{
    return service_.frame(element);
}

std::optional<QString> AccessibilityTree::title(const Element& element) const
{
    if (std::optional<QString> name = nonEmpty(service_.client_.name(element))) {
        return name;
    }
    return nonEmpty(service_.client_.description(element));
}

std::optional<QString> AccessibilityTree::text(const Element& element, const QString& role) const
{
    if (role == QLatin1String("AXStaticText")) {
        return service_.shortValue(element);
    }
    if (role != QLatin1String("AXTextArea")) {
        return std::nullopt;
    }
    AtSpiClient& client = service_.client_;
    const std::optional<quint64> states = client.states(element);
    if (!states || ((*states >> static_cast<quint32>(AtSpiState::editable)) & 1U)) {
        return std::nullopt;
    }
    const std::optional<TextRange> visible = client.visibleRange(element);
    if (!visible || visible->length < 1) {
        return std::nullopt;
    }
    const qsizetype length = std::min(visible->length, readOnlyAreaTail);
    return service_.text(element, visible->end() - length, length);
}

bool AccessibilityTree::holdsSecureContent(const Element& element) const
{
    return service_.isProtected(element);
}

QStringList AccessibilityTree::labels(const Element& element) const
{
    AtSpiClient& client = service_.client_;
    QStringList labels;
    const auto add = [&labels](const std::optional<QString>& text) {
        if (text && !text->isEmpty()) {
            labels.append(*text);
        }
    };
    add(client.name(element));
    add(client.description(element));
    const std::optional<QMap<QString, QString>> attributes = client.attributes(element);
    if (attributes && attributes->contains(QStringLiteral("placeholder-text"))) {
        add(attributes->value(QStringLiteral("placeholder-text")));
    }
    const std::vector<AtSpiObject> labelledBy = client.relationTargets(element, labelledByRelation);
    if (!labelledBy.empty()) {
        add(service_.shortValue(labelledBy.front()));
        add(title(labelledBy.front()));
    }
    return labels;
}

std::optional<QString> AccessibilityTree::value(const Element& element) const
{
    return service_.shortValue(element);
}
