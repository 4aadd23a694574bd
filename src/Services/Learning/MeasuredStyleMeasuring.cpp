#include "Services/Learning/MeasuredStyleMeasuring.h"

#include "Services/Learning/StyleMeasureLanguage.h"
#include "Services/Learning/StyleMeasureResolution.h"

const MeasuredStyleMeasuring& MeasuredStyleMeasuring::shared()
{
    static const MeasuredStyleMeasuring measuring;
    return measuring;
}

QStringList MeasuredStyleMeasuring::languageHints(const std::optional<QString>& language) const
{
    return StyleMeasure::languageHints(language);
}

std::optional<QString> MeasuredStyleMeasuring::language(const QString& text, const QStringList& hints) const
{
    return StyleMeasure::language(text, hints);
}

std::optional<ResolvedTrait> MeasuredStyleMeasuring::resolve(MeasuredTrait trait, const QString& language,
                                                             InterfaceSurface surface,
                                                             const std::optional<StylePerson>& person,
                                                             const MeasuredStyle& style, const QDateTime& now) const
{
    return StyleMeasure::resolve(trait, language, surface, person, style, now);
}
