#include "Support/LogCapture.h"

#include <mutex>

namespace {

std::mutex mutex;
std::vector<LogCapture::Entry> captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard lock(mutex);
    captured.push_back({type, QString::fromLatin1(context.category), text});
}

}

LogCapture::LogCapture()
{
    captured.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("no.kelmora.tarvik.*=true"));
    previous_ = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous_);
    QLoggingCategory::setFilterRules(QString());
}

const std::vector<LogCapture::Entry>& LogCapture::entries() const
{
    return captured;
}

bool LogCapture::contains(const QString& text) const
{
    std::lock_guard lock(mutex);
    for (const auto& entry : captured) {
        if (entry.text == text) {
            return true;
        }
    }
    return false;
}
