#include "Platform/AtSpi/AtSpiRole.h"
#include "Platform/AtSpi/AtSpiRoleTable.h"

#include <gtest/gtest.h>

namespace {

AtSpiObjectFacts facts(quint32 role, std::initializer_list<AtSpiState> states = {}, bool hasText = false,
                       const QString& xmlRoles = {})
{
    AtSpiObjectFacts object;
    object.role = role;
    for (const AtSpiState state : states) {
        object.states |= quint64(1) << static_cast<quint32>(state);
    }
    object.hasText = hasText;
    object.xmlRoles = xmlRoles;
    return object;
}

AtSpiObjectFacts facts(AtSpiRole role, std::initializer_list<AtSpiState> states = {}, bool hasText = false,
                       const QString& xmlRoles = {})
{
    return facts(static_cast<quint32>(role), states, hasText, xmlRoles);
}

AccessibilityRole named(const QString& role, const std::optional<QString>& subrole = std::nullopt,
                        bool isEditable = false)
{
    return AccessibilityRole {role, subrole, isEditable};
}

}

TEST(AtSpiRoleTable, FactsGiveTheRoleNamesOfTheWalks)
{
    using enum AtSpiState;
    struct Case {
        const char* name;
        AtSpiObjectFacts facts;
        AccessibilityRole role;
    };
    const std::vector<Case> cases = {
        {"single-line entry", facts(AtSpiRole::entry, {editable}, true), named("AXTextField", std::nullopt, true)},
        {"multi-line entry", facts(AtSpiRole::entry, {editable, multiLine}, true),
         named("AXTextArea", std::nullopt, true)},
        {"text view", facts(AtSpiRole::text, {editable, multiLine}, true), named("AXTextArea", std::nullopt, true)},
        {"read-only text", facts(AtSpiRole::text, {}, true), named("AXTextField")},
        {"search box", facts(AtSpiRole::entry, {editable}, true, "searchbox"),
         named("AXTextField", "AXSearchField", true)},
        {"search box among roles", facts(AtSpiRole::entry, {editable}, true, "textbox searchbox"),
         named("AXTextField", "AXSearchField", true)},
        {"not a search box", facts(AtSpiRole::entry, {editable}, true, "searchboxes"),
         named("AXTextField", std::nullopt, true)},
        {"password (role 40)", facts(40, {editable}, true), named("AXTextField", "AXSecureTextField", true)},
        {"multi-line password", facts(AtSpiRole::passwordText, {editable, multiLine}, true, "searchbox"),
         named("AXTextField", "AXSecureTextField", true)},
        {"combo box", facts(AtSpiRole::comboBox, {editable}), named("AXComboBox", std::nullopt, true)},
        {"terminal", facts(AtSpiRole::terminal, {editable, multiLine}, true), named("AXTextArea")},
        {"edited slide text box", facts(AtSpiRole::paragraph, {editable, multiLine}, true),
         named("AXTextArea", std::nullopt, true)},
        {"editable single-line paragraph", facts(AtSpiRole::paragraph, {editable}, true),
         named("AXTextField", std::nullopt, true)},
        {"editable section", facts(AtSpiRole::section, {editable, multiLine}, true),
         named("AXTextArea", std::nullopt, true)},
        {"editable heading", facts(AtSpiRole::heading, {editable, multiLine}, true),
         named("AXTextArea", std::nullopt, true)},
        {"editable paragraph without text", facts(AtSpiRole::paragraph, {editable}), named("")},
        {"paragraph", facts(AtSpiRole::paragraph, {multiLine}, true), named("AXStaticText")},
        {"paragraph without text", facts(AtSpiRole::paragraph), named("")},
        {"heading", facts(AtSpiRole::heading, {}, true), named("AXStaticText")},
        {"label", facts(AtSpiRole::label, {}, true), named("AXStaticText")},
        {"label without text", facts(AtSpiRole::label), named("")},
        {"static", facts(AtSpiRole::staticText, {}, true), named("AXStaticText")},
        {"section", facts(AtSpiRole::section, {}, true), named("AXGroup")},
        {"editable section without text", facts(AtSpiRole::section, {editable}), named("AXGroup")},
        {"panel", facts(AtSpiRole::panel), named("AXGroup")},
        {"filler", facts(AtSpiRole::filler), named("AXGroup")},
        {"web document", facts(AtSpiRole::documentWeb, {}, true), named("AXWebArea")},
        {"link", facts(AtSpiRole::link, {}, true), named("AXLink")},
        {"scroll pane", facts(AtSpiRole::scrollPane), named("AXScrollArea")},
        {"canvas", facts(AtSpiRole::canvas), named("AXLayoutArea")},
        {"push button", facts(43, {}, true), named("")},
        {"frame", facts(23), named("")},
        {"unknown number", facts(9999, {editable}, true), named("")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AtSpiRoleTable::roleOf(c.facts), c.role) << c.name;
    }
}
