#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// A transcript shown as a list of passages, so that a view lays out only the passages in sight: a
// two-hour recording gives megabytes of text, which one text item would lay out at once while the
// window stops answering. Each line of the text is a passage, and a line longer than
// `maxPassageLength` is cut into several, after the last sentence end that fits, or else after
// the last space, or else at the length. The passages of a line joined give the line back.
// Main thread only.
class TranscriptPassages : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The file transcription page's view model holds the transcript's passages.")

public:
    enum Role {
        passageRole = Qt::UserRole + 1,
    };

    static constexpr qsizetype maxPassageLength = 1000;

    using QAbstractListModel::QAbstractListModel;

    // An empty text has no passages.
    void setText(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList passages_;
};
