#pragma once

#include "Platform/AtSpi/AtSpiState.h"

#include <QString>

// What an accessible object says about itself over the AT-SPI bus, as far as its role names
// depend on it.
struct AtSpiObjectFacts {
    quint32 role = 0; // the role number (GetRole)
    quint64 states = 0; // the state set (GetState): bit n is state n, the first word the low half
    QString xmlRoles; // the "xml-roles" attribute: the page's own roles, separated by spaces
    bool hasText = false; // whether it offers the Text interface

    bool has(AtSpiState state) const { return (states >> static_cast<quint32>(state)) & 1U; }
};
