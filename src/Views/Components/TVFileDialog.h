#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The app's one file dialog (FileChooser) for a view, in place of Qt Quick's: the desktop's own
// where there is one, else Tarvik's in the theme. Opens an existing file.
//
//     TVFileDialog { title: "Choose a file"; onAccepted: use(selectedFile) }
class TVFileDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER title_)
    Q_PROPERTY(QStringList nameFilters MEMBER nameFilters_)
    Q_PROPERTY(QString acceptLabel MEMBER acceptLabel_)
    // The file last confirmed.
    Q_PROPERTY(QUrl selectedFile READ selectedFile NOTIFY accepted)

public:
    explicit TVFileDialog(QObject* parent = nullptr);

    QUrl selectedFile() const { return selectedFile_; }

    Q_INVOKABLE void open();

signals:
    void accepted();
    void rejected();

private:
    QString title_;
    QStringList nameFilters_;
    QString acceptLabel_;
    QUrl selectedFile_;
};
