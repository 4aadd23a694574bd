#pragma once

#include <QMetaType>
#include <QString>

// One microphone the user can choose, as the sound system names it.
struct AudioInputDevice {
    Q_GADGET
    Q_PROPERTY(QString uniqueID MEMBER uniqueID)
    Q_PROPERTY(QString localizedName MEMBER localizedName)

public:
    QString uniqueID;
    QString localizedName;

    friend bool operator==(const AudioInputDevice&, const AudioInputDevice&) = default;
};

Q_DECLARE_METATYPE(AudioInputDevice)
