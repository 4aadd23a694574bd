#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class AppNavigator;
class RewritingSettingsModel;

// The learning tab and the writing tab of the Models page: which model of the rewriting
// connection style guides (learning) or the writing companion (writing) use, or why none can be
// chosen yet with the one button that fixes it. Every choice is written straight into the
// settings model's learning or companion record; the tab keeps only whether the user is typing a
// model ID of their own, which starts over each time the tab is made. Main thread only.
class ModelChoiceTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Models page makes its learning and writing tabs.")
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // Why no model can be chosen, with the button's title; both empty while the controls show.
    Q_PROPERTY(QString unavailableMessage READ unavailableMessage NOTIFY changed)
    Q_PROPERTY(QString unavailableAction READ unavailableAction NOTIFY changed)
    Q_PROPERTY(QString connection READ connection NOTIFY changed)
    // The picker's entries ({title, isDivider}); empty when the connection lists no models, and
    // the model ID is typed instead.
    Q_PROPERTY(QVariantList pickerEntries READ pickerEntries NOTIFY changed)
    Q_PROPERTY(int chosenEntry READ chosenEntry NOTIFY changed)
    Q_PROPERTY(QString pickerName READ pickerName CONSTANT)
    Q_PROPERTY(bool showsModelField READ showsModelField NOTIFY changed)
    // The stored model exactly as typed.
    Q_PROPERTY(QString modelText READ modelText WRITE setModelText NOTIFY changed)
    Q_PROPERTY(QString modelFieldName READ modelFieldName CONSTANT)
    // Learning only: how much reasoning its model may spend ("fast" or "standard").
    Q_PROPERTY(bool showsReasoning READ showsReasoning CONSTANT)
    Q_PROPERTY(QVariantList reasoningChoices READ reasoningChoices CONSTANT)
    Q_PROPERTY(QString reasoning READ reasoning WRITE setReasoning NOTIFY changed)
    Q_PROPERTY(QString reasoningNote READ reasoningNote NOTIFY changed)
    // Where the text goes.
    Q_PROPERTY(QString destinationNote READ destinationNote NOTIFY changed)
    // Writing only: the way to the Writing page, where the companion is switched on and off.
    Q_PROPERTY(bool showsWritingLink READ showsWritingLink CONSTANT)

public:
    enum class Purpose {
        learning, // the model that writes style guides
        writing, // the writing companion's model
    };

    ModelChoiceTabModel(Purpose purpose, RewritingSettingsModel& settings, AppNavigator& navigator,
                        QObject* parent = nullptr);

    QString icon() const;
    QString title() const;
    QString subtitle() const;
    QString unavailableMessage() const;
    QString unavailableAction() const;
    QString connection() const;
    QVariantList pickerEntries() const;
    int chosenEntry() const;
    QString pickerName() const;
    bool showsModelField() const;
    QString modelText() const;
    // Written at every edit, untrimmed; an empty field stores no model.
    void setModelText(const QString& text);
    QString modelFieldName() const;
    bool showsReasoning() const { return purpose_ == Purpose::learning; }
    static QVariantList reasoningChoices();
    QString reasoning() const;
    void setReasoning(const QString& raw);
    QString reasoningNote() const;
    QString destinationNote() const;
    bool showsWritingLink() const { return purpose_ == Purpose::writing; }

    // The picker entry of that index; "Other model ID…" only shows the field.
    Q_INVOKABLE void choose(int entry);
    Q_INVOKABLE void performUnavailableAction();
    // "Change": the connection is set on the rewriting tab.
    Q_INVOKABLE void changeConnection();
    Q_INVOKABLE void openWriting();

    // The picker's first entry.
    QString sameAsRewritingLabel() const;
    // Also while the user types into the field after choosing "Other model ID…".
    bool showsOtherModel() const;

signals:
    void changed();

private:
    enum class Obstacle {
        noRewritingModel,
        rewritingOff,
        styleGuidesOff,
    };

    std::optional<Obstacle> obstacle() const;
    const std::optional<QString>& storedModel() const;
    std::optional<QString> trimmedModel() const;
    void storeModel(std::optional<QString> model);

    Purpose purpose_;
    RewritingSettingsModel& settings_;
    AppNavigator& navigator_;
    bool entersOtherModel_ = false;
};
