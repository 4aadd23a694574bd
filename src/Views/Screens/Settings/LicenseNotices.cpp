#include "Views/Screens/Settings/LicenseNotices.h"

#include <QFile>
#include <QStringDecoder>

namespace LicenseNotices {

QString load(const QString& path)
{
    const QString unavailable = QStringLiteral("The license notices could not be loaded.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return unavailable;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return unavailable;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? unavailable : text;
}

}
