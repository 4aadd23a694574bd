#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the Home page shows; for now the page shows only its title.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Home page's view model.")

public:
    using QObject::QObject;
};
