#pragma once

#include <QTest>

// Desktop tests put questions to real apps, and each question waits only as long as a dictation
// may: on a busy machine one can go unanswered, and what asked it then gives nothing (no field, no
// reading, the general kind of field). What `ask` gives, asked again until `isAnswer` accepts it
// or five seconds have passed; what it gave last otherwise, which says more than a timeout.
template <typename Ask, typename IsAnswer>
auto askedUntilAnswered(Ask&& ask, IsAnswer&& isAnswer)
{
    decltype(ask()) last {};
    [[maybe_unused]] const bool isAnswered = QTest::qWaitFor(
        [&] {
            last = ask();
            return isAnswer(last);
        },
        5000);
    return last;
}
