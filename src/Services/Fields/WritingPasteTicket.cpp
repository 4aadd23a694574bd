#include "Services/Fields/WritingPasteTicket.h"

bool WritingPasteTicket::matches(const WritingField& field, quint64 currentRevision, bool watchesInput) const
{
    if (!watchesInput || currentRevision != revision || !target || !target->isSame(field) || field.isProtected()) {
        return false;
    }
    if (field.isEditable() == false || field.selectedRange() != selection || field.characterCount() != count) {
        return false;
    }
    if (anchorRange.length == 0) {
        return anchor.isEmpty();
    }
    return field.text(anchorRange) == anchor;
}
