#pragma once

#include "Services/Companion/WritingNotice.h"

#include <QObject>
#include <QString>
#include <functional>

// An actionable notice: its headline, explanation, "Not now" and one action button. Drawn by
// WritingNoticeCard.qml, always `fixedWidth` wide. Main thread only.
class WritingNoticeView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString action READ action CONSTANT)
    Q_PROPERTY(int width READ width CONSTANT)

public:
    static constexpr int fixedWidth = 340;

    WritingNoticeView(WritingNotice notice, std::function<void()> dismiss, QObject* parent = nullptr);

    QString title() const { return notice_.title; }
    QString message() const { return notice_.message; }
    QString action() const { return notice_.action; }
    int width() const { return fixedWidth; }

    // "Not now".
    Q_INVOKABLE void dismiss();
    // The action button: the notice's work, then closing it.
    Q_INVOKABLE void performAction();

private:
    WritingNotice notice_;
    std::function<void()> dismiss_;
};
