#pragma once

#include "Services/Fields/ScreenDraftChoice.h"
#include "Views/Overlays/SuggestionAction.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

// The question the suggestion panel asks before drafting in a field whose text is known only from
// the screen: where the draft should continue. It lists the recognised lines with the proposed
// place marked, and reports a confirmed or clicked place, a draft from the page without a place
// (no choice), or a cancel. The arrow keys reach the companion, which moves the mark and shows a
// new view. Drawn by ScreenDraftChoiceCard.qml. Main thread only.
class ScreenDraftChoiceView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString question READ question CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(QString selectionNote READ selectionNote CONSTANT)
    Q_PROPERTY(QString instructions READ instructions CONSTANT)
    Q_PROPERTY(QString lineHint READ lineHint CONSTANT)
    Q_PROPERTY(QStringList lines READ lines CONSTANT)
    Q_PROPERTY(qsizetype markedLine READ markedLine CONSTANT)
    Q_PROPERTY(qsizetype markedCharacter READ markedCharacter CONSTANT)
    Q_PROPERTY(int listHeight READ listHeight CONSTANT)
    Q_PROPERTY(QVariantList buttons READ buttons CONSTANT)

public:
    using Choose = std::function<void(const std::optional<ScreenDraftChoice>&)>;

    ScreenDraftChoiceView(ScreenDraftChoice choice, std::optional<QString> appName, Choose choose,
                          std::function<void()> cancel, QObject* parent = nullptr);

    static QString question();
    QString explanation() const;
    static QString selectionNote();
    static QString instructions();
    // What a screen reader adds to a line: its default action.
    static QString lineHint();

    QStringList lines() const;
    qsizetype markedLine() const { return choice_.position.line; }
    qsizetype markedCharacter() const { return choice_.position.character; }

    // 48 points a line, kept between 72 and 200; more lines scroll.
    static int listHeight(qsizetype lineCount);
    int listHeight() const { return listHeight(qsizetype(choice_.layout.lines().size())); }

    QList<SuggestionAction> actions() const;
    QVariantList buttons() const { return variantList(actions()); }

    // A click at that character of that line.
    Q_INVOKABLE void select(qsizetype line, qsizetype character);
    // A screen reader's default action on a line: continue after the whole line.
    Q_INVOKABLE void chooseLineEnd(qsizetype line);
    // Clicks the button at that index of `actions`.
    Q_INVOKABLE void perform(int index);

private:
    ScreenDraftChoice choice_;
    std::optional<QString> appName_;
    Choose choose_;
    std::function<void()> cancel_;
};
