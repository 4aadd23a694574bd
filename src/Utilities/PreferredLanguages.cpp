#include "Utilities/PreferredLanguages.h"

#include <QLocale>

namespace PreferredLanguages {

QStringList names()
{
    return QLocale::system().uiLanguages();
}

}
