#include "Services/AgentHarness/AgentHarnessOneShot.h"

#include "Services/AgentHarness/AgentHarnessProfile.h"

namespace AgentHarnessOneShot {

namespace {

using Error = LLMPostProcessingError;

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The last bytes, decoded; the bytes of a character cut at the front count as one bad character
// rather than one each.
QString decodedTail(const QByteArray& bytes, qsizetype count)
{
    if (bytes.size() <= count) {
        return QString::fromUtf8(bytes);
    }
    QByteArrayView tail = QByteArrayView(bytes).last(count);
    qsizetype cut = 0;
    while (cut < 3 && cut < tail.size() && isContinuationByte(tail[cut])) {
        ++cut;
    }
    const QString decoded = QString::fromUtf8(tail.sliced(cut));
    return cut == 0 ? decoded : QChar(QChar::ReplacementCharacter) + decoded;
}

}

bool supportsEarlyCompletion(AgentHarnessOutputFormat format)
{
    switch (format.kind) {
    case AgentHarnessOutputFormat::Kind::resultJSON:
    case AgentHarnessOutputFormat::Kind::codexEvents:
    case AgentHarnessOutputFormat::Kind::geminiJSON: return true;
    case AgentHarnessOutputFormat::Kind::copilotText:
    case AgentHarnessOutputFormat::Kind::plainText: return false;
    }
    return false;
}

QString diagnostics(const AgentHarnessProcessResult& result)
{
    return QString::fromUtf8(result.standardError) + QLatin1Char('\n')
        + decodedTail(result.standardOutput, diagnosticOutputBytes);
}

LLMPostProcessingError failure(const AgentHarnessProcessResult& result)
{
    return AgentHarnessProfile::failure(diagnostics(result));
}

AgentHarnessReply reply(const AgentHarnessProcessResult& result, AgentHarnessOutputFormat format)
{
    std::optional<AgentHarnessReply> parsed;
    try {
        parsed = AgentHarnessProfile::parseReply(result.standardOutput, format);
    } catch (const Error& error) {
        if (error.errorCase() != Error::Case::invalidResponse) {
            throw;
        }
    }
    if (parsed && (!result.exitStatus || *result.exitStatus == 0)) {
        return *parsed;
    }
    const Error classified = failure(result);
    if (parsed || classified.errorCase() != Error::Case::harnessFailed) {
        throw classified;
    }
    throw Error(result.exitStatus == 0 ? Error::Case::invalidResponse : Error::Case::harnessFailed);
}

}
