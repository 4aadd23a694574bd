#pragma once

#include <QString>
#include <memory>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

// Orders names the way a file manager lists file names, by the rules of the user's locale:
// letter case only breaks ties, and runs of digits compare by value ("Mail 2" before "Mail 10").
// Making one is not cheap, so make one per sort, not per comparison. Not for sharing between
// threads.
class LocalizedStandardOrder {
public:
    LocalizedStandardOrder();
    ~LocalizedStandardOrder();

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(const QString& a, const QString& b) const;
    bool operator()(const QString& a, const QString& b) const { return compare(a, b) < 0; }

private:
    std::unique_ptr<icu::Collator> collator_; // none when ICU has no collation data at all
};
