#pragma once

#include <QString>
#include <vector>

// A local rewriting model Tarvik suggests downloading: the name the Ollama server knows, the name
// shown to the user and a one-line note.
struct OllamaQuickModel {
    QString id;
    QString title;
    QString detail;

    // The suggestions, best first.
    static const std::vector<OllamaQuickModel>& all();
};
