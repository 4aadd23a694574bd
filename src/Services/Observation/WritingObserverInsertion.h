#pragma once

#include <QUuid>

// How preparing an insertion into a followed field ended. Only `needsPaste` carries something:
// the ticket that runs the prepared paste.
class WritingObserverInsertion {
public:
    enum class Case {
        // A verified paste waits for its ticket.
        needsPaste,
        // The text is in the field (a screen draft that was confirmed).
        inserted,
        // Nothing was done: the field, its state or the input watch did not allow it.
        unavailable,
        // The text was sent but could not be confirmed.
        uncertain,
        // The text was pasted and submitted (a screen draft whose reader reported a submit).
        pasted,
    };

    explicit WritingObserverInsertion(Case kind)
        : kind_(kind)
    {
    }
    static WritingObserverInsertion needsPaste(const QUuid& ticket)
    {
        WritingObserverInsertion insertion(Case::needsPaste);
        insertion.ticket_ = ticket;
        return insertion;
    }

    Case kind() const { return kind_; }
    const QUuid& ticket() const { return ticket_; }

    bool operator==(const WritingObserverInsertion&) const = default;

private:
    Case kind_;
    QUuid ticket_;
};
