#include "Services/Knowledge/KnowledgeFileEncoding.h"

#include "Services/Knowledge/KnowledgeBase.h"
#include "Utilities/AppLogger.h"

#include <cmath>

namespace {

// The JSON library would write null, which reading takes for damage.
void replaceNonFinite(Json::json& value, const QString& path)
{
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        AppLogger::error(QStringLiteral("Knowledge field %1 is not a finite number; saved as 0").arg(path),
                         std::nullopt, AppLogger::category("Knowledge"));
        value = 0.0;
    } else if (value.is_object()) {
        for (auto member = value.begin(); member != value.end(); ++member) {
            replaceNonFinite(member.value(),
                             path.isEmpty() ? QString::fromStdString(member.key())
                                            : path + QLatin1Char('.') + QString::fromStdString(member.key()));
        }
    } else if (value.is_array()) {
        for (std::size_t index = 0; index < value.size(); ++index) {
            replaceNonFinite(value[index], path + QStringLiteral("[%1]").arg(index));
        }
    }
}

}

namespace KnowledgeFileEncoding {

QByteArray encode(const KnowledgeBase& document)
{
    Json::json value = document;
    replaceNonFinite(value, QString());
    // A "/" stands only inside strings in JSON text, so escaping every one is safe.
    return Json::dump(value).replace("/", "\\/");
}

}
