#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Fills a TextEdit's document with a version's text as styled runs: unchanged words plain, added
// ones highlighted and underlined, removed ones muted and struck through. The texts go in as
// plain runs, never through a markup parser, so a transcript that looks like HTML stays literal.
// Rebuilt whenever the segments or the colours (the theme) change.
class ComparisonDocument : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    // [{text, kind: "same" | "added" | "removed"}], as HistoryCardDetail gives them.
    Q_PROPERTY(QVariantList segments READ segments WRITE setSegments NOTIFY segmentsChanged)
    Q_PROPERTY(QColor textColor MEMBER textColor_ NOTIFY colorsChanged)
    Q_PROPERTY(QColor removedColor MEMBER removedColor_ NOTIFY colorsChanged)
    Q_PROPERTY(QColor addedBackground MEMBER addedBackground_ NOTIFY colorsChanged)
    // Extra space between lines, in points.
    Q_PROPERTY(qreal lineSpacing MEMBER lineSpacing_ NOTIFY colorsChanged)

public:
    explicit ComparisonDocument(QObject* parent = nullptr);

    QQuickTextDocument* document() const { return document_; }
    void setDocument(QQuickTextDocument* document);
    QVariantList segments() const { return segments_; }
    void setSegments(const QVariantList& segments);

signals:
    void documentChanged();
    void segmentsChanged();
    void colorsChanged();

private:
    void rebuild();

    QPointer<QQuickTextDocument> document_;
    QVariantList segments_;
    QColor textColor_;
    QColor removedColor_;
    QColor addedBackground_;
    qreal lineSpacing_ = 0;
};
