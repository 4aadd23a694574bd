#include "Support/Speech/GeneratedWhisperModels.h"

#include "Support/Speech/WhisperModelWriter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

Speech::GgmlType weightType(const QString& fileType)
{
    for (const Speech::GgmlType type : {Speech::GgmlType::f32, Speech::GgmlType::f16, Speech::GgmlType::q8_0}) {
        if (fileType.toStdString() == Speech::ggmlTypeName(type)) {
            return type;
        }
    }
    throw std::invalid_argument("No random Whisper models of type " + fileType.toStdString());
}

} // namespace

QString generatedWhisperModel(const QString& dims, bool english, const QString& fileType)
{
    static const auto folder = std::make_unique<TemporaryFolder>();
    static std::map<QString, QString> made;
    const QString name = QStringLiteral("%1-%2-%3.bin").arg(dims, english ? "en" : "ml", fileType);
    if (const auto found = made.find(name); found != made.end()) {
        return found->second;
    }
    const QString output = folder->filePath(name);
    const std::string size = dims.toStdString();
    try {
        writeRandomWhisperModel({.size = size, .english = english, .weights = weightType(fileType)},
                                output.toStdString());
        made[name] = output;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "Could not write the model " << name.toStdString() << ": " << error.what();
    }
    return output;
}
