#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFileDialog;
class QWindow;

// The one file dialog Tarvik opens, to open a file or to save one: the desktop's own where its
// platform theme offers one (through the desktop portal or the desktop's toolkit), else the same
// dialog drawn by Tarvik in its theme. It starts in the folder the request names, else in the
// folder last used in it, else in the home folder. It does not block; a new request closes one
// still open, which is then answered as cancelled. Main thread only.
class FileChooser : public QObject {
    Q_OBJECT

public:
    enum class Mode { open, save };

    struct Request {
        Mode mode = Mode::open;
        QString title;
        // As "Audio and video (*.wav *.mp3)"; none offers every file.
        QStringList nameFilters;
        // The confirming button's label; the dialog's own without one.
        QString acceptLabel;
        // Saving: the name proposed, and the suffix added to a name typed without one.
        QString proposedFileName;
        QString defaultSuffix;
        std::optional<QString> startFolder;
        bool showsHiddenFiles = false;
    };
    // The chosen file's path, or nothing when the user cancelled.
    using Chosen = std::function<void(std::optional<QString> path)>;

    explicit FileChooser(QObject* parent = nullptr);
    ~FileChooser() override;
    static FileChooser& shared();

    // Over `parent`, or the window in front of the user without one. The dialog, for a test or a
    // picture of it.
    QFileDialog* choose(const Request& request, Chosen chosen, QWindow* parent = nullptr);

    QString startFolder(const Request& request) const;

private:
    QPointer<QFileDialog> open_;
    QString lastFolder_;
};
