#include "Services/AudioPlayerService.h"
#include "Support/FakeAudioPlayerBackend.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class AudioPlayerServiceTest : public testing::Test {
protected:
    AudioPlayerServiceTest()
    {
        auto fake = std::make_unique<FakeAudioPlayerBackend>();
        backend = fake.get();
        service = std::make_unique<AudioPlayerService>(std::move(fake));
    }

    FakeAudioPlayerBackend* backend;
    std::unique_ptr<AudioPlayerService> service;
};

}

TEST_F(AudioPlayerServiceTest, play_needs_a_loaded_recording)
{
    service->play();
    EXPECT_FALSE(service->isPlaying());
    EXPECT_FALSE(backend->playing);
}

TEST_F(AudioPlayerServiceTest, pause_keeps_the_position_stop_and_the_end_rewind)
{
    backend->length = 4.0;
    service->loadAudio(QStringLiteral("/data/Recordings/a.wav"));
    EXPECT_EQ(service->currentAudioURL(), QStringLiteral("/data/Recordings/a.wav"));
    EXPECT_EQ(service->duration(), 4.0);

    service->play();
    EXPECT_TRUE(service->isPlaying());
    backend->position = 1.5;
    QSignalSpy ticks(service.get(), &AudioPlayerService::currentTimeChanged);
    ASSERT_TRUE(ticks.wait(2000));
    EXPECT_EQ(service->currentTime(), 1.5);

    service->pause();
    EXPECT_FALSE(service->isPlaying());
    backend->position = 2.0;
    EXPECT_FALSE(ticks.wait(300)) << "the position stops following after a pause";
    service->play();
    EXPECT_TRUE(backend->playing);
    EXPECT_EQ(backend->position, 2.0) << "resumes where it paused";

    service->stop();
    EXPECT_FALSE(service->isPlaying());
    EXPECT_EQ(service->currentTime(), 0);
    EXPECT_EQ(backend->position, 0);
    EXPECT_EQ(service->currentAudioURL(), QStringLiteral("/data/Recordings/a.wav")) << "stays loaded";

    service->play();
    backend->reachEnd();
    EXPECT_FALSE(service->isPlaying());
    EXPECT_EQ(service->currentTime(), 0);
    EXPECT_EQ(backend->position, 0);
    service->play();
    EXPECT_TRUE(service->isPlaying());
}

TEST_F(AudioPlayerServiceTest, loading_another_recording_stops_the_first_and_takes_a_late_duration)
{
    backend->length = 4.0;
    service->loadAudio(QStringLiteral("/a.wav"));
    service->play();
    backend->position = 3.0;

    backend->length = 0;
    service->loadAudio(QStringLiteral("/b.wav"));
    EXPECT_FALSE(service->isPlaying());
    EXPECT_EQ(service->currentTime(), 0);
    EXPECT_EQ(service->duration(), 0);
    emit backend->durationChanged(7.25);
    EXPECT_EQ(service->duration(), 7.25);
    EXPECT_EQ(backend->loaded, QStringLiteral("/b.wav"));
}

TEST_F(AudioPlayerServiceTest, a_recording_that_fails_to_load_leaves_nothing_loaded)
{
    backend->length = 4.0;
    service->loadAudio(QStringLiteral("/a.wav"));

    backend->failureOnLoad = QStringLiteral("Could not open file");
    service->loadAudio(QStringLiteral("/broken.wav"));
    EXPECT_FALSE(service->currentAudioURL().has_value());
    EXPECT_EQ(service->duration(), 0);
    service->play();
    EXPECT_FALSE(service->isPlaying()) << "the earlier recording must not play under the new entry";

    backend->failureOnLoad.reset();
    service->loadAudio(QStringLiteral("/a.wav"));
    emit backend->failed(QStringLiteral("decoder gave up"));
    EXPECT_FALSE(service->currentAudioURL().has_value()) << "a failure reported later resets too";
}

TEST_F(AudioPlayerServiceTest, reset_unloads)
{
    backend->length = 4.0;
    service->loadAudio(QStringLiteral("/a.wav"));
    service->play();
    service->reset();
    EXPECT_FALSE(service->isPlaying());
    EXPECT_FALSE(service->currentAudioURL().has_value());
    EXPECT_EQ(service->duration(), 0);
    EXPECT_EQ(service->currentTime(), 0);
    EXPECT_TRUE(backend->loaded.isEmpty());
}
