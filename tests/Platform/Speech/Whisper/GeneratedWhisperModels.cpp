#include "Platform/Speech/Whisper/GeneratedWhisperModels.h"

#include "Support/TemporaryFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>
#include <memory>

QString generatedWhisperModel(const QString& dims, bool english, const QString& fileType)
{
    static const auto folder = std::make_unique<TemporaryFolder>();
    static std::map<QString, QString> made;
    const QString name = QStringLiteral("%1-%2-%3.bin").arg(dims, english ? "en" : "ml", fileType);
    if (const auto found = made.find(name); found != made.end()) {
        return found->second;
    }
    const QString output = folder->filePath(name);
    QProcess generator;
    generator.start(QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                    {speechFixturePath("make_ggml_whisper.py"), "--dims", dims,
                     english ? "--english" : "--multilingual", "--ftype", fileType, "--seed", "1234", "--out", output});
    const bool finished = generator.waitForFinished(300000) && generator.exitCode() == 0;
    EXPECT_TRUE(finished) << "The model generator needs python3 with numpy (python3-numpy): "
                          << generator.readAllStandardError().toStdString();
    if (finished) {
        made[name] = output;
    }
    return output;
}
