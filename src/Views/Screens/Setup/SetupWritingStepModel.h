#pragma once

#include "Models/HotkeyOption.h"
#include "Models/SetupChoices.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

class SetupGuideModel;

// The setup guide's writing step while it is shown: the three kinds of writing help as cards that
// name the user's dictation key, the one the guide holds marked. Choosing a card stores the answer
// at once through the guide; the card's mark then follows the guide. Main thread only.
class SetupWritingStepModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the guide for its writing page.")
    // {title, detail, badge, isSelected}, in the order choose() takes.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)

public:
    struct Option {
        SetupChoices::WritingMode mode;
        QString title;
        QString detail;
        QString badge; // empty for none
        bool isSelected = false;

        bool operator==(const Option&) const = default;
    };

    // The first card always says "Hold": it explains the key, not the stored recording mode.
    static std::vector<Option> options(HotkeyOption key, SetupChoices::WritingMode chosen);

    SetupWritingStepModel(SetupGuideModel& guide, QObject* parent = nullptr);

    QVariantList options() const;
    // Also for the card already chosen: the answers are applied again, to the same effect.
    Q_INVOKABLE void choose(int index);

signals:
    void changed();

private:
    SetupGuideModel& guide_;
};
