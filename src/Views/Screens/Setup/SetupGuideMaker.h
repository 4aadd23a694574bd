#pragma once

#include "Views/Screens/Setup/SetupGuideModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// Makes the guide for each presentation of the setup guide, over the services the app's
// composition (or a test) chose, so that every opening starts afresh and QML never reaches a
// shared instance itself. Main thread only.
class SetupGuideMaker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window's views are given the app's one guide maker.")

public:
    using Make = std::function<std::unique_ptr<SetupGuideModel>(SetupGuideModel::Mode)>;

    explicit SetupGuideMaker(Make make, QObject* parent = nullptr);

    std::unique_ptr<SetupGuideModel> make(SetupGuideModel::Mode mode) const;
    // A new guide in the mode ("firstRun" or "revisit"), owned by `owner` (the view showing it),
    // so it goes when that view goes; an unknown mode makes a revisit.
    Q_INVOKABLE SetupGuideModel* open(const QString& mode, QObject* owner) const;

private:
    Make make_;
};
