#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

// The failures of a protocol connection. They carry no sentence for the user: the pool and the
// service turn them into failures of their own.
class AgentHarnessACPError : public std::exception {
public:
    enum class Case {
        closed, // the connection has closed; diagnostics() holds the tool's last error output
        remote, // the agent answered with an error; code() and message()
        timedOut, // no answer within the request's time-out
        incompatible, // the agent speaks another protocol version
    };

    static AgentHarnessACPError closed(QString diagnostics);
    static AgentHarnessACPError remote(std::int64_t code, QString message);
    static AgentHarnessACPError timedOut();
    static AgentHarnessACPError incompatible();

    Case errorCase() const { return case_; }
    const QString& diagnostics() const { return text_; }
    const QString& message() const { return text_; }
    std::int64_t code() const { return code_; }

    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const AgentHarnessACPError& other) const
    {
        return case_ == other.case_ && code_ == other.code_ && text_ == other.text_;
    }

private:
    AgentHarnessACPError(Case errorCase, std::int64_t code, QString text);

    Case case_;
    std::int64_t code_;
    QString text_; // the diagnostics of closed, the message of remote
    std::string description_;
};
