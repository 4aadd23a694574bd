#include "Services/Companion/WrittenText.h"

qsizetype WrittenText::wordCount(const QString& text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar character : text) {
        const bool isSpace = character.isSpace();
        if (!isSpace && !inWord) {
            ++words;
        }
        inWord = !isSpace;
    }
    return words;
}
