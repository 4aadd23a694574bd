#pragma once

#include <QString>
#include <functional>

// A notice that offers the user one thing to do about why the companion cannot help: a headline,
// the explanation under it, and the title and work of its action button.
struct WritingNotice {
    QString title;
    QString message;
    QString action;
    std::function<void()> perform;

    // Drafting needs the desktop's accessibility support; the action turns it on.
    static WritingNotice accessibilityNeeded();
};
