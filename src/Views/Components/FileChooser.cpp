#include "Views/Components/FileChooser.h"

#include "Theme/Theme.h"
#include "Theme/WidgetPalette.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

FileChooser::FileChooser(QObject* parent)
    : QObject(parent)
{
}

FileChooser::~FileChooser()
{
    delete open_;
}

FileChooser& FileChooser::shared()
{
    static auto* chooser = new FileChooser(qApp);
    return *chooser;
}

QString FileChooser::startFolder(const Request& request) const
{
    for (const std::optional<QString>& folder : {request.startFolder, std::optional(lastFolder_)}) {
        if (folder && !folder->isEmpty() && QFileInfo(*folder).isDir()) {
            return *folder;
        }
    }
    return QDir::homePath();
}

QFileDialog* FileChooser::choose(const Request& request, Chosen chosen, QWindow* parent)
{
    if (open_) {
        open_->reject();
    }
    auto* dialog = new QFileDialog(nullptr, request.title, startFolder(request));
    dialog->setObjectName(QStringLiteral("file-chooser"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (request.mode == Mode::save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(request.defaultSuffix);
        dialog->selectFile(request.proposedFileName);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.nameFilters.isEmpty()) {
        dialog->setNameFilters(request.nameFilters);
    }
    if (request.showsHiddenFiles) {
        dialog->setFilter(dialog->filter() | QDir::Hidden);
    }
    if (!request.acceptLabel.isEmpty()) {
        dialog->setLabelText(QFileDialog::Accept, request.acceptLabel);
    }
    // Drawn only where the desktop has no dialog of its own; its dialog keeps the desktop's look.
    if (const Theme* theme = Theme::create(nullptr, nullptr)) {
        dialog->setPalette(widgetPalette(*theme->colors()));
        dialog->setFont(theme->typography()->bodyMedium());
    }
    // The caller hears exactly one answer: a closed dialog lives on until its deletion comes round,
    // and rejecting it then (as the next choice does) would finish it a second time.
    connect(dialog, &QFileDialog::finished, this, [this, dialog, chosen = std::move(chosen)](int result) {
        if (open_ == dialog) {
            open_ = nullptr;
        }
        const QStringList files = dialog->selectedFiles();
        if (result != QDialog::Accepted || files.isEmpty()) {
            chosen(std::nullopt);
            return;
        }
        lastFolder_ = QFileInfo(files.first()).absolutePath();
        chosen(files.first());
    }, Qt::SingleShotConnection);
    open_ = dialog;
    dialog->winId();
    if (QWindow* owner = parent ? parent : QGuiApplication::focusWindow()) {
        dialog->windowHandle()->setTransientParent(owner);
    }
    dialog->open();
    return dialog;
}
