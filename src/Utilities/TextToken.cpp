#include "Utilities/TextToken.h"

#include "Utilities/TextDiff.h"

QString TextToken::bareText() const
{
    const QString bare = TextDiff::trimmedByEdgeCharacters(text);
    return bare.isEmpty() ? text : bare;
}

bool operator==(const TextToken& left, const TextToken& right)
{
    return left.range == right.range && TextDiff::same(left.text, right.text) && TextDiff::same(left.key, right.key);
}
