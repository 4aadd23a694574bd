#pragma once

#include <QtGlobal>

// AT-SPI role numbers, as the accessibility bus reports them (GetRole). Compared by number,
// never by role name: a password field's role name reads like any other text's. Only the roles
// the role table names are listed.
enum class AtSpiRole : quint32 {
    canvas = 6,
    comboBox = 11,
    filler = 20,
    label = 29,
    panel = 39,
    passwordText = 40,
    scrollPane = 49,
    terminal = 60,
    text = 61,
    paragraph = 73,
    entry = 79,
    heading = 83,
    section = 85,
    link = 88,
    documentWeb = 95,
    staticText = 116,
};
