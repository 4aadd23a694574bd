#include "Services/Transcription/ParakeetCatalog.h"

namespace ParakeetCatalog {

const QStringList& variants()
{
    static const QStringList known = {QStringLiteral("parakeet-tdt-0.6b-v3"), QStringLiteral("parakeet-tdt-0.6b-v2"),
                                      QStringLiteral("parakeet-tdt-ctc-110m")};
    return known;
}

Speech::ParakeetModelVersion version(const QString& variant)
{
    if (variant == QLatin1String("parakeet-tdt-0.6b-v2")) {
        return Speech::ParakeetModelVersion::tdt06bV2;
    }
    if (variant == QLatin1String("parakeet-tdt-ctc-110m")) {
        return Speech::ParakeetModelVersion::tdtCtc110m;
    }
    return Speech::ParakeetModelVersion::tdt06bV3;
}

}
