#include "Views/Screens/TranscribeAudio/TranscriptPassages.h"

namespace {

// Where a line too long for one passage is cut: just after the last sentence end in its first
// `maxPassageLength` units, else after the last space there, else at that length, never between
// the two halves of a surrogate pair.
qsizetype cutPoint(QStringView line)
{
    const QStringView window = line.first(TranscriptPassages::maxPassageLength);
    qsizetype lastSpace = -1;
    for (qsizetype at = window.size() - 1; at > 0; --at) {
        if (!window[at].isSpace()) {
            continue;
        }
        const QChar before = window[at - 1];
        if (before == u'.' || before == u'!' || before == u'?') {
            return at + 1;
        }
        if (lastSpace < 0) {
            lastSpace = at;
        }
    }
    if (lastSpace > 0) {
        return lastSpace + 1;
    }
    const qsizetype cut = window.size();
    return window[cut - 1].isHighSurrogate() ? cut - 1 : cut;
}

QStringList passagesOf(const QString& text)
{
    QStringList passages;
    if (text.isEmpty()) {
        return passages;
    }
    for (QStringView line : QStringView(text).split(u'\n')) {
        while (line.size() > TranscriptPassages::maxPassageLength) {
            const qsizetype cut = cutPoint(line);
            passages.append(line.first(cut).toString());
            line = line.sliced(cut);
        }
        passages.append(line.toString());
    }
    return passages;
}

}

void TranscriptPassages::setText(const QString& text)
{
    beginResetModel();
    passages_ = passagesOf(text);
    endResetModel();
}

int TranscriptPassages::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(passages_.size());
}

QVariant TranscriptPassages::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= passages_.size() || role != passageRole) {
        return {};
    }
    return passages_.at(index.row());
}

QHash<int, QByteArray> TranscriptPassages::roleNames() const
{
    return {{passageRole, "passage"}};
}
