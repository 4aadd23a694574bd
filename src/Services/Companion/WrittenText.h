#pragma once

#include <QString>

// Measures of text the user wrote.
class WrittenText {
public:
    // The runs of characters that are not white space; line breaks count as white space.
    static qsizetype wordCount(const QString& text);
};
