#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>

// Which files the file-transcription page takes: those whose type, by name and content, is an
// audio or video type or a kind of one.
namespace TranscribableFiles {

// Of dropped items in their order, the path of the first local audio or video file.
std::optional<QString> firstDropped(const QList<QUrl>& items);

// The chooser's one filter: "Audio and video files (…)" with every name pattern of those types.
QStringList chooserNameFilters();

}
