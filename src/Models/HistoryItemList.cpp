#include "Models/HistoryItemList.h"

#include "Models/LossyHistoryItem.h"
#include "Utilities/JsonLenientField.h"
#include "Utilities/PrivateJSONFile.h"

namespace HistoryItemList {

std::optional<Reading> read(const QByteArray& bytes)
{
    const auto document = Json::parse(bytes);
    if (!document || !document->is_array()) {
        return std::nullopt;
    }
    Reading reading;
    reading.items.reserve(document->size());
    for (const auto& element : *document) {
        if (auto item = element.get<LossyHistoryItem>().item) {
            reading.items.push_back(std::move(*item));
        } else {
            reading.hadUnreadableElement = true;
            if (auto recording = Json::lenientField<QUrl>(element, "audioFileURL")) {
                reading.unreadableRecordings.push_back(std::move(*recording));
            }
        }
    }
    return reading;
}

std::optional<QByteArray> write(const std::vector<HistoryItem>& items)
{
    return PrivateJSONFile::encode(items);
}

}
