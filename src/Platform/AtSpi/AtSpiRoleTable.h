#pragma once

#include "Platform/AtSpi/AccessibilityRole.h"
#include "Platform/AtSpi/AtSpiObjectFacts.h"

// Gives an AT-SPI object the role names the field readers and tree walks expect, so one rule
// decides what is a field, what is text to read and what is a container, for the field reader,
// field selection and the accessibility tree alike.
namespace AtSpiRoleTable {

// Text and entries are "AXTextArea" when multi-line, else "AXTextField" (a single-line field
// need not say so); an editable paragraph, section or heading with text is a field by the same
// rule. A password field is a secure text field; a terminal is a text area that takes no typing.
// A paragraph, label, heading or static object that shows text is "AXStaticText"; the web
// document, links, scroll panes, canvases and grouping objects have their names; anything else
// is "".
AccessibilityRole roleOf(const AtSpiObjectFacts& facts);

}
