#include "Platform/AtSpi/AtSpiCaretTree.h"

#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiState.h"

QString AtSpiCaretTree::role(const Element& element) const
{
    const std::optional<AccessibilityRole> role = client_.accessibilityRole(element);
    return role ? role->role : QString();
}

std::vector<AtSpiCaretTree::Element> AtSpiCaretTree::children(const Element& element) const
{
    return client_.children(element).value_or(std::vector<Element> {});
}

bool AtSpiCaretTree::isFocused(const Element& element) const
{
    return (client_.states(element).value_or(0) >> static_cast<quint32>(AtSpiState::focused)) & 1U;
}

std::optional<TextRange> AtSpiCaretTree::selection(const Element& element) const
{
    return client_.selection(element);
}

std::optional<TextRange> AtSpiCaretTree::visibleCharacters(const Element& element) const
{
    return client_.visibleRange(element);
}
