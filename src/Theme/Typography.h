#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The named text styles every view uses, and the interface faces at any size. Each style is
// built once on first use; sizes are device-independent pixels.
class Typography : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QFont displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(QFont displayMedium READ displayMedium CONSTANT)
    Q_PROPERTY(QFont displaySmall READ displaySmall CONSTANT)
    Q_PROPERTY(QFont headlineLarge READ headlineLarge CONSTANT)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(QFont headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(QFont bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(QFont labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(QFont labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(QFont labelSmall READ labelSmall CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont captionSmall READ captionSmall CONSTANT)
    Q_PROPERTY(QFont captionBold READ captionBold CONSTANT)
    Q_PROPERTY(QFont mono READ mono CONSTANT)
    Q_PROPERTY(QFont monoSmall READ monoSmall CONSTANT)
    Q_PROPERTY(QFont statValue READ statValue CONSTANT)
    Q_PROPERTY(QFont badge READ badge CONSTANT)
    Q_PROPERTY(QFont pillLabel READ pillLabel CONSTANT)
    Q_PROPERTY(QFont pillTime READ pillTime CONSTANT)
    Q_PROPERTY(QFont heroName READ heroName CONSTANT)
    Q_PROPERTY(QFont sectionTitle READ sectionTitle CONSTANT)
    Q_PROPERTY(QFont modelName READ modelName CONSTANT)
    Q_PROPERTY(QFont sidebarLogo READ sidebarLogo CONSTANT)
    Q_PROPERTY(QFont sidebarItem READ sidebarItem CONSTANT)
    Q_PROPERTY(QFont sidebarItemActive READ sidebarItemActive CONSTANT)

public:
    using QObject::QObject;

    static QFont displayLarge();
    static QFont displayMedium();
    static QFont displaySmall();
    static QFont headlineLarge();
    static QFont headlineMedium();
    static QFont headlineSmall();
    static QFont bodyLarge();
    static QFont bodyMedium();
    static QFont bodySmall();
    static QFont labelLarge();
    static QFont labelMedium();
    static QFont labelSmall();
    static QFont caption();
    static QFont captionSmall();
    static QFont captionBold();
    static QFont mono();
    static QFont monoSmall();
    static QFont statValue();
    static QFont badge();
    static QFont pillLabel();
    // Qt draws no tabular figures, so views lay its digits out in cells of the widest digit.
    static QFont pillTime();
    static QFont heroName();
    static QFont sectionTitle();
    static QFont modelName();
    static QFont sidebarLogo();
    static QFont sidebarItem();
    static QFont sidebarItemActive();

    // The interface faces at any size; the face carries the weight.
    Q_INVOKABLE static QFont ui(int pixelSize);
    Q_INVOKABLE static QFont uiMedium(int pixelSize);
    Q_INVOKABLE static QFont uiBold(int pixelSize);
};
