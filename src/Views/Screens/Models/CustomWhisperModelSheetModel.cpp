#include "Views/Screens/Models/CustomWhisperModelSheetModel.h"

#include "Models/CustomWhisperModelCatalog.h"

#include <QLocale>

CustomWhisperModelSheetModel::CustomWhisperModelSheetModel(DefaultsStore& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
}

QString CustomWhisperModelSheetModel::expectedSizeText() const
{
    return QLocale().toString(expectedSizeMB_);
}

void CustomWhisperModelSheetModel::setExpectedSizeText(const QString& text)
{
    bool isNumber = false;
    const qint64 size = QLocale().toLongLong(text.trimmed(), &isNumber);
    if (isNumber && size != expectedSizeMB_) {
        expectedSizeMB_ = size;
        emit changed();
    }
}

void CustomWhisperModelSheetModel::add()
{
    try {
        CustomWhisperModelCatalog::add(name_, repository_, modelFolder_, expectedSizeMB_, defaults_);
    } catch (const CustomWhisperModelCatalog::ValidationError& error) {
        errorMessage_ = error.errorDescription();
        emit changed();
        return;
    }
    emit added();
}
