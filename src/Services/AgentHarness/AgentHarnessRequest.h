#pragma once

#include "Models/LLMProvider.h"

#include <QString>

// One request to a command-line agent tool, built by the rewriting service.
struct AgentHarnessRequest {
    LLMProvider provider = LLMProvider::claudeCode;
    QString executablePath; // as configured; the harness checks it
    QString customArguments; // read only by the custom command
    QString model; // empty: the tool's own default
    QString instructions;
    QString input;
    // The input is already a whole task body; otherwise it is a dictation the tool's profile wraps.
    bool inputIsStructured = false;
    double timeout = 0; // seconds
    bool minimizesReasoning = false;
    bool allowsLookups = false; // the tool may search and fetch from the web

    bool operator==(const AgentHarnessRequest&) const = default;
};
