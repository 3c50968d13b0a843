/*
 * Decodes the default audio stream of a media file with FFmpeg and resamples it into one mono
 * 16-bit track at the caller's rate. Each FFmpeg object is held by a unique_ptr with a matching
 * closer, so every early return frees what was opened so far. Packets of the chosen stream go to
 * the decoder, and a drain lambda pulls each ready frame through the resampler into the output.
 * After the last packet the decoder is flushed and the resampler's buffered tail is read out.
 * Every failure returns a DecodedAudio whose ok stays false and whose error names the file.
 */
#include "AudioDecode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QFile>
#include <memory>

namespace {
// The zero-filled buffer has the size FFmpeg gives for its longest error text.
QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// Deleters for the unique_ptrs below: each takes the pointer by value and passes its address,
// since the FFmpeg free functions want a pointer to the pointer.
struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct ResamplerCloser {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
} // namespace

DecodedAudio decodeAudioFile(const QString& path, int sampleRate,
                             const std::function<void(double)>& progress,
                             const std::atomic<bool>* cancel) {
    DecodedAudio out;
    out.sampleRate = sampleRate;
    // Prefix of every error message, e.g. "the audio file x.mp3 does not exist".
    const QString name = QStringLiteral("the audio file %1").arg(path);
    if (!QFile::exists(path)) {
        out.error = name + QStringLiteral(" does not exist");
        return out;
    }
    // Faults are reported in the import's own words; FFmpeg's log would only
    // repeat them on the terminal.
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* raw = nullptr;
    // On failure avformat_open_input frees the context itself, which is why the unique_ptr takes
    // raw only after the check.
    int rc = avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (rc < 0) {
        out.error = name + QStringLiteral(" cannot be read: ") + avError(rc);
        return out;
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
    if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0) {
        out.error = name + QStringLiteral(" cannot be read: ") + avError(rc);
        return out;
    }
    const AVCodec* codec = nullptr;
    // Picks the default audio stream and returns its decoder through codec; a negative index or a
    // missing decoder both mean there is no usable sound.
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        out.error = name + QStringLiteral(" has no sound track");
        return out;
    }
    AVStream* st = format->streams[stream];
    // The container name may list several names separated by commas; both the container and the
    // stream's codec must say MP3.
    out.isMp3 = QByteArray(format->iformat->name).split(',').contains("mp3") &&
                st->codecpar->codec_id == AV_CODEC_ID_MP3;
    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), st->codecpar);
    if ((rc = avcodec_open2(decoder.get(), codec, nullptr)) < 0) {
        out.error = name + QStringLiteral(": the sound cannot be decoded: ") + avError(rc);
        return out;
    }

    SwrContext* swrRaw = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    // A stream that reports no channels is taken as mono, so the resampler has an input layout to
    // convert from.
    if (decoder->ch_layout.nb_channels == 0) av_channel_layout_default(&decoder->ch_layout, 1);
    // Output is fixed to mono, signed 16-bit, at sampleRate; the input side is whatever the
    // decoder produces.
    rc = swr_alloc_set_opts2(&swrRaw, &mono, AV_SAMPLE_FMT_S16, sampleRate, &decoder->ch_layout,
                             decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
    // The context is owned before rc is checked, so it is freed on the failure path as well.
    std::unique_ptr<SwrContext, ResamplerCloser> swr(swrRaw);
    if (rc < 0 || swr_init(swr.get()) < 0) {
        out.error = name + QStringLiteral(": the sound cannot be converted");
        return out;
    }

    // format->duration is in AV_TIME_BASE units and may be unknown; when known, the reserve adds
    // one second of slack, e.g. 10 s at 22050 Hz reserves 220500 + 22050 = 242550 samples.
    const double duration = format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0.0;
    if (duration > 0) out.samples.reserve(size_t(duration * sampleRate) + size_t(sampleRate));
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    std::vector<int16_t> chunk;
    int frames = 0;
    // EAGAIN (the decoder wants more input) and EOF both end the loop normally; any other error
    // stops this drain early.
    auto drain = [&]() -> bool {
        while (true) {
            const int r = avcodec_receive_frame(decoder.get(), frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // swr_get_out_samples bounds the output for this many input samples, including what
            // the resampler has buffered, so chunk is sized to it before converting.
            const int room = swr_get_out_samples(swr.get(), frame->nb_samples);
            chunk.resize(size_t(std::max(room, 0)));
            uint8_t* dst = reinterpret_cast<uint8_t*>(chunk.data());
            const int n =
                swr_convert(swr.get(), &dst, room,
                            const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            // Only the n samples actually converted are appended, not the whole chunk.
            if (n > 0) out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + n);
            // Unreferencing lets the next receive reuse the frame.
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        // Checked once per packet read; the partial result goes back with ok false and error
        // "cancelled".
        if (cancel && cancel->load()) {
            out.error = QStringLiteral("cancelled");
            return out;
        }
        if (packet->stream_index == stream) {
            // A damaged packet is skipped, as a player would.
            if (avcodec_send_packet(decoder.get(), packet.get()) >= 0) drain();
            // frames counts this stream's packets, so progress is reported every 200 of them as
            // seconds decoded over the file's duration, capped at 1; e.g. 110250 samples at 22050
            // Hz in a 10 s file give 0.5.
            if (progress && duration > 0 && ++frames % 200 == 0)
                progress(std::min(1.0, double(out.samples.size()) / sampleRate / duration));
        }
        // Every packet read is unreferenced, whichever stream it belongs to, before the next read
        // reuses it.
        av_packet_unref(packet.get());
    }
    // A null packet puts the decoder into draining mode, so the drain after it returns the frames
    // the decoder was still holding.
    avcodec_send_packet(decoder.get(), nullptr);
    drain();
    // What the resampler still holds.
    chunk.resize(size_t(sampleRate));
    uint8_t* dst = reinterpret_cast<uint8_t*>(chunk.data());
    // Converting with no input flushes the resampler; one second of room is given for its delayed
    // output.
    const int n = swr_convert(swr.get(), &dst, int(chunk.size()), nullptr, 0);
    if (n > 0) out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + n);
    if (out.samples.empty()) {
        out.error = name + QStringLiteral(" holds no sound");
        return out;
    }
    // Drops the reserve slack once the length is final.
    out.samples.shrink_to_fit();
    out.ok = true;
    return out;
}
