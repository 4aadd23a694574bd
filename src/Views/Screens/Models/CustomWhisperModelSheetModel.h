#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class DefaultsStore;

// The sheet in which the user adds a Whisper model of their own: what they typed, and the
// catalogue's sentence when it refused the model. A new sheet starts empty with 500 MB. Main
// thread only.
class CustomWhisperModelSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The speech tab makes the sheet each time it opens it.")
    Q_PROPERTY(QString name MEMBER name_ NOTIFY changed)
    Q_PROPERTY(QString repository MEMBER repository_ NOTIFY changed)
    Q_PROPERTY(QString modelFolder MEMBER modelFolder_ NOTIFY changed)
    // The expected size in MB as a whole number in the user's locale. Text that does not read as
    // one is kept as typed and leaves the size as it was, and the model cannot be added until it
    // reads again.
    Q_PROPERTY(QString expectedSizeText READ expectedSizeText WRITE setExpectedSizeText NOTIFY changed)
    // The size sentence while the size does not read; otherwise empty until an addition is
    // refused, and then that refusal until the next one.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)

public:
    explicit CustomWhisperModelSheetModel(DefaultsStore& defaults, QObject* parent = nullptr);

    qint64 expectedSizeMB() const { return expectedSizeMB_; }
    QString expectedSizeText() const;
    void setExpectedSizeText(const QString& text);
    QString errorMessage() const;
    bool canAdd() const { return !unreadableSizeText_; }

    // Stores the model and reports added(), or shows why the catalogue refused it. Does nothing
    // while the model cannot be added.
    Q_INVOKABLE void add();

signals:
    void changed();
    void added();

private:
    DefaultsStore& defaults_;
    QString name_;
    QString repository_;
    QString modelFolder_;
    qint64 expectedSizeMB_ = 500;
    std::optional<QString> unreadableSizeText_;
    QString errorMessage_;
};
