#pragma once

#include <QString>
#include <functional>
#include <optional>

// Lets the user pick one existing file as an agent tool's executable. The choice arrives later,
// on the main thread, only when the user confirms one; a cancelled choice calls nothing.
class ExecutableChooser {
public:
    struct Request {
        QString title;
        std::optional<QString> startFolder; // the folder last used, or home, without one
    };

    virtual ~ExecutableChooser() = default;

    // Returns at once.
    virtual void choose(const Request& request, std::function<void(const QString& path)> chosen) = 0;
};
