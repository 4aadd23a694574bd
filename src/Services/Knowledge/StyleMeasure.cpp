#include "Services/Knowledge/StyleMeasure.h"

namespace StyleMeasure {

QString placeName(InterfaceSurface surface)
{
    switch (surface) {
    case InterfaceSurface::singleLine: return QStringLiteral("single-line fields");
    case InterfaceSurface::chat: return QStringLiteral("chat");
    case InterfaceSurface::document: return QStringLiteral("documents and email");
    case InterfaceSurface::slide: return QStringLiteral("slides");
    case InterfaceSurface::search: return QStringLiteral("search fields");
    case InterfaceSurface::terminal: return QStringLiteral("terminals");
    case InterfaceSurface::code: return QStringLiteral("code editors");
    case InterfaceSurface::general: return QStringLiteral("text fields");
    }
    Q_UNREACHABLE();
}

}
