#pragma once

#include <QApplication>
#include <QFileDialog>

// The file dialog the app shows now, drawn by Qt itself; none while it shows none.
inline QFileDialog* shownFileDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}
