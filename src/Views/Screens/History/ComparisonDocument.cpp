#include "Views/Screens/History/ComparisonDocument.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

ComparisonDocument::ComparisonDocument(QObject* parent)
    : QObject(parent)
{
    connect(this, &ComparisonDocument::colorsChanged, this, &ComparisonDocument::rebuild);
}

void ComparisonDocument::setDocument(QQuickTextDocument* document)
{
    if (document_ != document) {
        document_ = document;
        emit documentChanged();
        rebuild();
    }
}

void ComparisonDocument::setSegments(const QVariantList& segments)
{
    segments_ = segments;
    emit segmentsChanged();
    rebuild();
}

void ComparisonDocument::rebuild()
{
    QTextDocument* text = document_ ? document_->textDocument() : nullptr;
    if (!text) {
        return;
    }
    text->clear();
    QTextCursor cursor(text);
    QTextBlockFormat block;
    block.setLineHeight(lineSpacing_, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    for (const QVariant& entry : segments_) {
        const QVariantMap segment = entry.toMap();
        const QString kind = segment.value(QStringLiteral("kind")).toString();
        QTextCharFormat format;
        format.setForeground(kind == QLatin1String("removed") ? removedColor_ : textColor_);
        if (kind == QLatin1String("added")) {
            format.setBackground(addedBackground_);
            format.setFontUnderline(true);
        } else if (kind == QLatin1String("removed")) {
            format.setFontStrikeOut(true);
        }
        cursor.insertText(segment.value(QStringLiteral("text")).toString(), format);
    }
}
