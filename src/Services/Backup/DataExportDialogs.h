#pragma once

#include <QString>
#include <functional>
#include <optional>

// What an export asks of the user: where to save, and to see why saving failed. Neither blocks;
// the save choice is answered through the callback, with nothing when the user cancels.
class DataExportDialogs {
public:
    using SaveChoice = std::function<void(std::optional<QString> filePath)>;

    virtual ~DataExportDialogs() = default;

    virtual void chooseSaveFile(const QString& title, const QString& proposedFileName, SaveChoice chosen) = 0;
    virtual void showFailure(const QString& message, const QString& detail) = 0;
};
