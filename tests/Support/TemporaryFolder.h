#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh folder per test, removed afterwards, with small helpers for the files in it.
class TemporaryFolder {
public:
    TemporaryFolder();

    QString path() const;
    QString filePath(const QString& relativePath) const;
    void writeFile(const QString& relativePath, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relativePath) const;
    bool exists(const QString& relativePath) const;
    QStringList entries(const QString& relativeFolder = QString()) const;

private:
    QTemporaryDir directory_;
};

// Permission bits of a file or folder, as stat reports them.
unsigned int posixMode(const QString& path);

// A file of the speech engines' test data (tests/fixtures/speech).
QString speechFixturePath(const QString& name);
