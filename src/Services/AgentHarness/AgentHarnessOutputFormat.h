#pragma once

// How a one-shot tool prints its reply, so its output is read by the right rules.
struct AgentHarnessOutputFormat {
    enum class Kind {
        copilotText, // plain text, perhaps followed by a usage summary
        resultJSON, // JSON lines; the last one of type "result" holds the answer
        codexEvents, // JSON lines of events
        geminiJSON, // one JSON object, perhaps with other text around it
        plainText, // the whole output is the answer
    };

    Kind kind = Kind::plainText;
    // Copilot only: the tool could not be told to be silent, so a usage summary follows the answer.
    bool includesUsageSummary = false;

    static AgentHarnessOutputFormat copilotText(bool includesUsageSummary)
    {
        return {Kind::copilotText, includesUsageSummary};
    }
    static AgentHarnessOutputFormat resultJSON() { return {Kind::resultJSON}; }
    static AgentHarnessOutputFormat codexEvents() { return {Kind::codexEvents}; }
    static AgentHarnessOutputFormat geminiJSON() { return {Kind::geminiJSON}; }
    static AgentHarnessOutputFormat plainText() { return {Kind::plainText}; }

    bool operator==(const AgentHarnessOutputFormat&) const = default;
};
