#include "Platform/AtSpi/AtSpiRoleTable.h"

#include "Platform/AtSpi/AtSpiRole.h"

#include <QStringList>

namespace AtSpiRoleTable {

namespace {

const QString textArea = QStringLiteral("AXTextArea");
const QString textField = QStringLiteral("AXTextField");
const QString staticText = QStringLiteral("AXStaticText");
const QString group = QStringLiteral("AXGroup");

bool isSearchBox(const AtSpiObjectFacts& facts)
{
    return facts.xmlRoles.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String("searchbox"));
}

std::optional<QString> searchSubrole(const AtSpiObjectFacts& facts)
{
    return isSearchBox(facts) ? std::optional<QString>(QStringLiteral("AXSearchField")) : std::nullopt;
}

AccessibilityRole textFieldRole(const AtSpiObjectFacts& facts)
{
    return AccessibilityRole {facts.has(AtSpiState::multiLine) ? textArea : textField, searchSubrole(facts),
                              facts.has(AtSpiState::editable)};
}

// A block of text in a document: a field while the user can edit it (an edited slide text box
// or a paragraph of an editable page), else text to read or, without text, a container.
AccessibilityRole textBlockRole(const AtSpiObjectFacts& facts, const QString& readOnlyRole)
{
    if (facts.hasText && facts.has(AtSpiState::editable)) {
        return textFieldRole(facts);
    }
    return AccessibilityRole {readOnlyRole, std::nullopt, false};
}

AccessibilityRole named(const QString& role)
{
    return AccessibilityRole {role, std::nullopt, false};
}

}

AccessibilityRole roleOf(const AtSpiObjectFacts& facts)
{
    switch (static_cast<AtSpiRole>(facts.role)) {
    case AtSpiRole::text:
    case AtSpiRole::entry: return textFieldRole(facts);
    case AtSpiRole::passwordText:
        return AccessibilityRole {textField, QStringLiteral("AXSecureTextField"), facts.has(AtSpiState::editable)};
    case AtSpiRole::terminal: return named(textArea);
    case AtSpiRole::comboBox:
        return AccessibilityRole {QStringLiteral("AXComboBox"), searchSubrole(facts), facts.has(AtSpiState::editable)};
    case AtSpiRole::paragraph:
    case AtSpiRole::heading: return textBlockRole(facts, facts.hasText ? staticText : QString());
    case AtSpiRole::section: return textBlockRole(facts, group);
    case AtSpiRole::label:
    case AtSpiRole::staticText: return named(facts.hasText ? staticText : QString());
    case AtSpiRole::documentWeb: return named(QStringLiteral("AXWebArea"));
    case AtSpiRole::link: return named(QStringLiteral("AXLink"));
    case AtSpiRole::scrollPane: return named(QStringLiteral("AXScrollArea"));
    case AtSpiRole::canvas: return named(QStringLiteral("AXLayoutArea"));
    case AtSpiRole::panel:
    case AtSpiRole::filler: return named(group);
    }
    return named(QString());
}

}
