#pragma once

#include "Services/Learning/PromptRevision.h"
#include "Services/Learning/PromptRevisionTarget.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

class PromptHistoryStore;

// One opening of the sheet of earlier versions of an instruction or a learned style: the target's
// kept revisions, newest first, the one whose text is in use marked, and the others offered for
// restoring. Changes no store itself: restoring hands the revision to the caller's `onRestore` and
// then asks to be closed. Follows the store while open. Main thread only.
//
//     PromptHistorySheetModel sheet(history, title, target, currentText, [&](const PromptRevision& r) { … });
//     sheet.restore(id);   // onRestore(revision), then dismissRequested()
class PromptHistorySheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page opens the sheet of earlier versions with its own model.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    // One map per revision: revisionId, date, restoreName, source, isCurrent, text, offersShowAll.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    using RestoreHandler = std::function<void(const PromptRevision&)>;

    // More characters than this, or this many line breaks, and a row offers "Show all".
    static constexpr qsizetype showAllCharacters = 240;
    static constexpr qsizetype showAllLineBreaks = 4;

    PromptHistorySheetModel(PromptHistoryStore& history, QString title, PromptRevisionTarget target,
                            QString currentText, RestoreHandler onRestore, QObject* parent = nullptr);

    QString title() const { return title_; }
    QString footer() const;
    QVariantList rows() const;

    // Hands the revision to onRestore, then asks to be closed; an id no longer kept does nothing.
    Q_INVOKABLE void restore(const QString& revisionId);

    // The first of the revisions whose text equals the current text exactly.
    static std::optional<QUuid> currentID(const std::vector<PromptRevision>& revisions, const QString& currentText);
    // The text trimmed, or what an empty one means for its target.
    static QString displayText(const PromptRevision& revision);
    // Long by its characters as the user sees them, or by its line breaks (CR LF counting once).
    static bool offersShowAll(const QString& displayText);

signals:
    void rowsChanged();
    void dismissRequested();

private:
    PromptHistoryStore& history_;
    QString title_;
    PromptRevisionTarget target_;
    QString currentText_;
    RestoreHandler onRestore_;
};
