#include "Views/Components/TVFileDialog.h"

#include "Views/Components/FileChooser.h"

#include <QPointer>

TVFileDialog::TVFileDialog(QObject* parent)
    : QObject(parent)
{
}

void TVFileDialog::open()
{
    FileChooser::Request request;
    request.title = title_;
    request.nameFilters = nameFilters_;
    request.acceptLabel = acceptLabel_;
    // The view may be gone by the time the user answers.
    FileChooser::shared().choose(request, [self = QPointer(this)](std::optional<QString> path) {
        if (!self) {
            return;
        }
        if (!path) {
            emit self->rejected();
            return;
        }
        self->selectedFile_ = QUrl::fromLocalFile(*path);
        emit self->accepted();
    });
}
