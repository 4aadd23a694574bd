#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The named colours of one appearance, light or dark. Every colour on screen is one of these.
class Palette : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor bgApp READ bgApp CONSTANT)
    Q_PROPERTY(QColor bgContent READ bgContent CONSTANT)
    Q_PROPERTY(QColor bgSidebar READ bgSidebar CONSTANT)
    Q_PROPERTY(QColor bgCard READ bgCard CONSTANT)
    Q_PROPERTY(QColor bgHover READ bgHover CONSTANT)
    Q_PROPERTY(QColor bgSelected READ bgSelected CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor borderSubtle READ borderSubtle CONSTANT)
    Q_PROPERTY(QColor borderActive READ borderActive CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
    Q_PROPERTY(QColor textDisabled READ textDisabled CONSTANT)
    Q_PROPERTY(QColor accentPrimary READ accentPrimary CONSTANT)
    Q_PROPERTY(QColor brandAccent READ brandAccent CONSTANT)
    Q_PROPERTY(QColor brandAccentSoft READ brandAccentSoft CONSTANT)
    Q_PROPERTY(QColor accentSuccess READ accentSuccess CONSTANT)
    Q_PROPERTY(QColor accentWarning READ accentWarning CONSTANT)
    Q_PROPERTY(QColor accentError READ accentError CONSTANT)

public:
    enum class Name {
        bgApp,
        bgContent,
        bgSidebar,
        bgCard,
        bgHover,
        bgSelected,
        border,
        borderSubtle,
        borderActive,
        textPrimary,
        textSecondary,
        textMuted,
        textDisabled,
        accentPrimary,
        brandAccent,
        brandAccentSoft,
        accentSuccess,
        accentWarning,
        accentError,
    };

    explicit Palette(bool dark, QObject* parent = nullptr);

    bool isDark() const { return dark_; }
    QColor color(Name name) const;

    QColor bgApp() const { return color(Name::bgApp); }
    QColor bgContent() const { return color(Name::bgContent); }
    QColor bgSidebar() const { return color(Name::bgSidebar); }
    QColor bgCard() const { return color(Name::bgCard); }
    QColor bgHover() const { return color(Name::bgHover); }
    QColor bgSelected() const { return color(Name::bgSelected); }
    QColor border() const { return color(Name::border); }
    QColor borderSubtle() const { return color(Name::borderSubtle); }
    QColor borderActive() const { return color(Name::borderActive); }
    QColor textPrimary() const { return color(Name::textPrimary); }
    QColor textSecondary() const { return color(Name::textSecondary); }
    QColor textMuted() const { return color(Name::textMuted); }
    QColor textDisabled() const { return color(Name::textDisabled); }
    QColor accentPrimary() const { return color(Name::accentPrimary); }
    QColor brandAccent() const { return color(Name::brandAccent); }
    QColor brandAccentSoft() const { return color(Name::brandAccentSoft); }
    QColor accentSuccess() const { return color(Name::accentSuccess); }
    QColor accentWarning() const { return color(Name::accentWarning); }
    QColor accentError() const { return color(Name::accentError); }

private:
    bool dark_;
};
