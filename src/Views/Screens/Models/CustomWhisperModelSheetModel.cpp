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
    return unreadableSizeText_.value_or(QLocale().toString(expectedSizeMB_));
}

void CustomWhisperModelSheetModel::setExpectedSizeText(const QString& text)
{
    bool isNumber = false;
    const qint64 size = QLocale().toLongLong(text.trimmed(), &isNumber);
    const std::optional<QString> unreadable = isNumber ? std::nullopt : std::optional(text);
    if (unreadable == unreadableSizeText_ && (!isNumber || size == expectedSizeMB_)) {
        return;
    }
    unreadableSizeText_ = unreadable;
    if (isNumber) {
        expectedSizeMB_ = size;
    }
    emit changed();
}

QString CustomWhisperModelSheetModel::errorMessage() const
{
    if (unreadableSizeText_) {
        return CustomWhisperModelCatalog::ValidationError(CustomWhisperModelCatalog::ValidationError::Case::invalidSize)
            .errorDescription();
    }
    return errorMessage_;
}

void CustomWhisperModelSheetModel::add()
{
    if (!canAdd()) {
        return;
    }
    try {
        CustomWhisperModelCatalog::add(name_, repository_, modelFolder_, expectedSizeMB_, defaults_);
    } catch (const CustomWhisperModelCatalog::ValidationError& error) {
        errorMessage_ = error.errorDescription();
        emit changed();
        return;
    }
    emit added();
}
