#pragma once

#include <QLoggingCategory>
#include <QString>
#include <vector>

// Collects what is logged while it lives, with every Tarvik category switched on.
class LogCapture {
public:
    struct Entry {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const;
    bool contains(const QString& text) const;

private:
    QtMessageHandler previous_;
};
