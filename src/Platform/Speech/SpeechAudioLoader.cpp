#include "Platform/Speech/SpeechAudioLoader.h"

#include "Platform/Speech/AudioLoadError.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace Speech {

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

using FormatContext = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecFreer>;
using Resampler = std::unique_ptr<SwrContext, ResamplerFreer>;
using Packet = std::unique_ptr<AVPacket, PacketFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;

std::string describe(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// The input side of the resampler; when a stream changes any of these mid-way, the resampler is
// drained and built again.
struct SoundFormat {
    AVChannelLayout layout {};
    int sampleFormat = AV_SAMPLE_FMT_NONE;
    int sampleRate = 0;

    bool matches(const AVFrame& frame) const
    {
        return frame.format == sampleFormat && frame.sample_rate == sampleRate
            && av_channel_layout_compare(&frame.ch_layout, &layout) == 0;
    }
};

// One pass over a file's sound, handing it on converted, a frame's worth at a time.
class SoundDecoder {
public:
    using Sink = std::function<void(std::span<const float>)>;

    SoundDecoder(const std::filesystem::path& path, Sink sink)
        : path_(path)
        , sink_(std::move(sink))
    {
    }
    ~SoundDecoder() { av_channel_layout_uninit(&input_.layout); }
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // The number of samples handed on.
    std::size_t run()
    {
        open();
        const Packet packet(av_packet_alloc());
        const Frame frame(av_frame_alloc());
        while (av_read_frame(format_.get(), packet.get()) >= 0) {
            if (packet->stream_index == streamIndex_) {
                decodePacket(packet.get(), frame.get());
            }
            av_packet_unref(packet.get());
        }
        decodePacket(nullptr, frame.get());
        drainResampler();
        if (handedOn_ == 0) {
            if (lastError_ != 0) {
                fail(AudioLoadError::Case::decodeFailed,
                     "The sound in " + path_.string() + " could not be decoded: " + describe(lastError_) + ".");
            }
            fail(AudioLoadError::Case::noSound, "The file " + path_.string() + " contains no sound.");
        }
        return handedOn_;
    }

private:
    [[noreturn]] void fail(AudioLoadError::Case errorCase, const std::string& message) const
    {
        throw AudioLoadError(errorCase, message);
    }

    [[noreturn]] void failUnreadable(const std::string& reason) const
    {
        fail(AudioLoadError::Case::unreadable,
             "The file " + path_.string() + " could not be read as audio or video: " + reason + ".");
    }

    void open()
    {
        std::error_code error;
        if (!std::filesystem::exists(path_, error)) {
            fail(AudioLoadError::Case::fileMissing, "The audio file " + path_.string() + " does not exist.");
        }
        if (!std::filesystem::is_regular_file(path_, error)) {
            failUnreadable("it is not a regular file");
        }
        // The protocol prefix keeps a name like "notes:1.wav" from being taken for a protocol.
        const std::string url = "file:" + path_.string();
        AVFormatContext* rawFormat = nullptr;
        if (const int status = avformat_open_input(&rawFormat, url.c_str(), nullptr, nullptr); status < 0) {
            failUnreadable(describe(status));
        }
        format_.reset(rawFormat);
        if (const int status = avformat_find_stream_info(format_.get(), nullptr); status < 0) {
            failUnreadable(describe(status));
        }
        const AVCodec* decoder = nullptr;
        streamIndex_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
        if (streamIndex_ == AVERROR_STREAM_NOT_FOUND) {
            fail(AudioLoadError::Case::noSound, "The file " + path_.string() + " contains no sound.");
        }
        if (streamIndex_ < 0) {
            failUnreadable("there is no decoder for its sound");
        }
        codec_.reset(avcodec_alloc_context3(decoder));
        if (!codec_ || avcodec_parameters_to_context(codec_.get(), format_->streams[streamIndex_]->codecpar) < 0
            || avcodec_open2(codec_.get(), decoder, nullptr) < 0) {
            failUnreadable("its sound decoder could not be started");
        }
    }

    // A damaged packet is skipped, as players do; only a file that yields nothing at all fails.
    void decodePacket(const AVPacket* packet, AVFrame* frame)
    {
        if (const int status = avcodec_send_packet(codec_.get(), packet); status < 0 && status != AVERROR_EOF) {
            lastError_ = status;
            return;
        }
        while (true) {
            const int status = avcodec_receive_frame(codec_.get(), frame);
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return;
            }
            if (status < 0) {
                lastError_ = status;
                return;
            }
            resample(*frame);
            av_frame_unref(frame);
        }
    }

    void resample(const AVFrame& frame)
    {
        if (frame.nb_samples <= 0) {
            return;
        }
        if (!resampler_ || !input_.matches(frame)) {
            drainResampler();
            startResampler(frame);
        }
        convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    }

    void startResampler(const AVFrame& frame)
    {
        av_channel_layout_uninit(&input_.layout);
        if (av_channel_layout_copy(&input_.layout, &frame.ch_layout) < 0) {
            failUnreadable("its channel layout is not supported");
        }
        input_.sampleFormat = frame.format;
        input_.sampleRate = frame.sample_rate;

        // Some containers give only a channel count; mix those as the usual layout for that count.
        AVChannelLayout inputLayout {};
        if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&inputLayout, frame.ch_layout.nb_channels);
        } else {
            av_channel_layout_copy(&inputLayout, &frame.ch_layout);
        }
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext* raw = nullptr;
        const int status =
            swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_FLT, speechSampleRate, &inputLayout,
                                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&inputLayout);
        resampler_.reset(raw);
        // Scale the mix so that many loud channels cannot add up beyond full scale.
        if (status < 0 || av_opt_set_double(raw, "rematrix_maxval", 1.0, 0) < 0 || swr_init(raw) < 0) {
            failUnreadable("its sound format cannot be converted");
        }
    }

    void convert(const std::uint8_t** input, int inputCount)
    {
        const int capacity = swr_get_out_samples(resampler_.get(), inputCount);
        if (capacity <= 0) {
            return;
        }
        // As large as the largest frame, and reused for every one.
        converted_.resize(std::max(converted_.size(), static_cast<std::size_t>(capacity)));
        auto* output = reinterpret_cast<std::uint8_t*>(converted_.data());
        const int produced = swr_convert(resampler_.get(), &output, capacity, input, inputCount);
        if (produced > 0) {
            sink_(std::span<const float>(converted_.data(), static_cast<std::size_t>(produced)));
            handedOn_ += static_cast<std::size_t>(produced);
        }
    }

    void drainResampler()
    {
        if (resampler_) {
            convert(nullptr, 0);
        }
    }

    std::filesystem::path path_;
    Sink sink_;
    FormatContext format_;
    CodecContext codec_;
    Resampler resampler_;
    SoundFormat input_;
    int streamIndex_ = -1;
    int lastError_ = 0;
    std::vector<float> converted_;
    std::size_t handedOn_ = 0;
};

std::size_t decodedLength(const std::filesystem::path& path)
{
    return SoundDecoder(path, [](std::span<const float>) {}).run();
}

} // namespace

std::vector<float> loadSpeechAudio(const std::filesystem::path& path)
{
    // Sized once, from a first pass that only counts: a vector that grows as the sound comes in
    // holds three times the sound at its last move, which a few hours of speech make gigabytes.
    std::vector<float> samples;
    samples.reserve(decodedLength(path));
    SoundDecoder(path, [&samples](std::span<const float> piece) {
        samples.insert(samples.end(), piece.begin(), piece.end());
    }).run();
    return samples;
}

double loadSoundDuration(const std::filesystem::path& path)
{
    return static_cast<double>(decodedLength(path)) / speechSampleRate;
}

} // namespace Speech
