#include "Views/Components/FakeSpeechDownloadSource.h"
#include "Views/Components/SpeechDownloadStatusModel.h"

#include <gtest/gtest.h>

namespace {

using State = SpeechDownloadStatusModel::State;

const QString statusVariant = QStringLiteral("openai_whisper-base");

std::vector<AIModel> statusCatalog()
{
    AIModel base;
    base.name = QStringLiteral("Whisper Base");
    base.variant = statusVariant;
    return {base};
}

}

TEST(SpeechDownloadStatusTest, AnErrorShowsOnlyWhileNoDownloadRunsAndACompleteModelIsReady)
{
    struct Case {
        const char* name;
        double progress;
        bool downloading;
        std::optional<QString> error;
        bool installed;
        State state;
        QString headline;
    };
    const QString failure = QStringLiteral("The connection was lost.");
    const Case cases[] = {
        {"failed over earlier progress", 0.4, false, failure, false, State::failed, "Base did not download"},
        {"retry running", 0.0, true, failure, false, State::downloading, "Downloading Base, 0 percent"},
        {"retry running, already on disk", 0.0, true, failure, true, State::ready, "Base is ready"},
        {"complete progress", 1.0, false, std::nullopt, false, State::ready, "Base is ready"},
        {"on disk without progress", 0.0, false, std::nullopt, true, State::ready, "Base is ready"},
        {"percent truncated", 0.999, true, std::nullopt, false, State::downloading, "Downloading Base, 99 percent"},
        {"just started", 0.0, true, std::nullopt, false, State::downloading, "Downloading Base, 0 percent"},
    };
    for (const Case& example : cases) {
        const auto shown = SpeechDownloadStatusModel::describe(QStringLiteral("Base"), example.progress,
                                                               example.downloading, example.error, example.installed);
        EXPECT_EQ(shown.state, example.state) << example.name;
        EXPECT_EQ(shown.headline, example.headline) << example.name;
        EXPECT_EQ(shown.errorText, example.state == State::failed ? failure : QString()) << example.name;
    }
}

TEST(SpeechDownloadStatusTest, NamesTheModelFromTheCatalogueOrPlainly)
{
    EXPECT_EQ(SpeechDownloadStatusModel::modelName(statusCatalog(), statusVariant), "Whisper Base");
    EXPECT_EQ(SpeechDownloadStatusModel::modelName(statusCatalog(), "user-added-unknown"), "Speech model");
}

TEST(SpeechDownloadStatusTest, FollowsTheSourceAndReadsTheDiskOnlyWhenADownloadStartsStopsOrFails)
{
    FakeSpeechDownloadSource source;
    SpeechDownloadStatusModel status(source, statusCatalog());
    status.setVariant(statusVariant);
    source.setState(statusVariant, true, std::nullopt);
    const int checksBeforeTicks = source.diskChecks;
    for (const double progress : {0.1, 0.25, 0.5}) {
        source.setProgress(statusVariant, progress);
    }
    EXPECT_EQ(source.diskChecks, checksBeforeTicks) << "progress ticks do not read the disk";
    EXPECT_EQ(status.headline(), "Downloading Whisper Base, 50 percent");

    source.setState(statusVariant, false, QStringLiteral("Not enough space on the disk."));
    EXPECT_EQ(source.diskChecks, checksBeforeTicks + 1);
    EXPECT_EQ(status.state(), "failed");
    EXPECT_EQ(status.errorText(), "Not enough space on the disk.");

    status.retry();
    EXPECT_EQ(source.retried, QStringList {statusVariant});
    // The service marks a retry as running and clears its error.
    source.setState(statusVariant, true, std::nullopt);
    source.setProgress(statusVariant, 0);
    EXPECT_EQ(status.state(), "downloading");

    source.installed.insert(statusVariant);
    source.setState(statusVariant, false, std::nullopt);
    EXPECT_EQ(status.headline(), "Whisper Base is ready");
}
