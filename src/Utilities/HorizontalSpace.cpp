#include "Utilities/HorizontalSpace.h"

namespace HorizontalSpace {

bool is(QChar character)
{
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

QString trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && is(text[start])) {
        ++start;
    }
    while (end > start && is(text[end - 1])) {
        --end;
    }
    return text.sliced(start, end - start).toString();
}

}
