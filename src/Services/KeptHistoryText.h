#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// A kept copy of a stored history that does not read as a list at all, as the orphan sweep asks
// it which recordings it may name. Another version may have stored the list under a tag or in a
// form this one cannot read, but a recording's file name is written out in it all the same:
// in the copy's text, or, where the copy is tagged JSON, in one of its strings decoded from
// base64, as byte lists are stored. Holds only data; safe to copy into a background job.
class KeptHistoryText {
public:
    explicit KeptHistoryText(const QByteArray& copy);

    // Whether the file name is written anywhere in it. A name found inside a longer one counts:
    // sparing a file too many costs less than sweeping one the history still names.
    bool names(const QString& fileName) const;

private:
    QByteArrayList texts_;
};
