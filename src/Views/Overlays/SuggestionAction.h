#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <functional>

// One key button of the suggestion panel's views: the key as its cap prints it, the short text
// beside the cap, the action's full name for screen readers, and what a click does, which is
// always what the key would do.
struct SuggestionAction {
    Q_GADGET
    Q_PROPERTY(QString shortcut MEMBER shortcut)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString toolTip READ toolTip)

public:
    QString shortcut;
    QString caption;
    QString label;
    std::function<void()> perform;

    // "Accept draft (Tab)".
    QString toolTip() const { return label + QStringLiteral(" (") + shortcut + QLatin1Char(')'); }
};

Q_DECLARE_METATYPE(SuggestionAction)

// The buttons as a view's row reads them.
inline QVariantList variantList(const QList<SuggestionAction>& actions)
{
    QVariantList variants;
    for (const SuggestionAction& action : actions) {
        variants.append(QVariant::fromValue(action));
    }
    return variants;
}

// A click on the button at that place in the row; an index outside the row does nothing.
inline void performAction(const QList<SuggestionAction>& actions, int index)
{
    if (index >= 0 && index < actions.size() && actions[index].perform) {
        actions[index].perform();
    }
}
