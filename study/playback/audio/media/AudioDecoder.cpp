#include "AudioDecoder.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {
// Decoding starts this long before a seek target and what comes before the
// target is dropped: an MP3 frame needs the frames before it (bit
// reservoir), and transform codecs (WMA, AAC) need the previous block to
// overlap with. Less than this gives a click at the start of a sentence.
constexpr double kPrerollSeconds = 0.5;
// A file whose packets keep failing to decode is given up on.
constexpr int kMaxBadPackets = 64;

// The WMA decoders overlap each block with the one before, and the
// container carries no note of the delay this gives: every sample comes one
// frame length late against its time stamp (from the start of a file the
// first frames are dropped and the first time stamp is later than 0). The
// frame length follows from the sample rate.
int wmaStartDelay(const AVCodecParameters* par) {
    if (par->codec_id != AV_CODEC_ID_WMAV1 && par->codec_id != AV_CODEC_ID_WMAV2) return 0;
    const int rate = par->sample_rate;
    const int version = par->codec_id == AV_CODEC_ID_WMAV1 ? 1 : 2;
    int bits = 11;
    if (rate <= 16000)
        bits = 9;
    else if (rate <= 22050 || (rate <= 32000 && version == 1))
        bits = 10;
    return 1 << bits;
}
} // namespace

struct AudioDecoder::Impl {
    explicit Impl(int rate) : outRate(rate) {}
    ~Impl() { closeAll(); }

    const int outRate;
    QString path;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int srcRate = 0;
    int swrChannels = 0;
    int64_t startDelay = 0; // source samples
    int64_t streamStart = 0;

    bool needTimestamp = true;
    bool draining = false;
    bool finished = false;
    int64_t nextSrc = 0; // source sample of the next decoded sample
    int64_t nextOut = 0; // output frame of the next resampled frame
    int64_t target = 0;  // frames before this are dropped
    int64_t decoded = 0;
    std::vector<float> pending; // stereo frames from nextOut - pendingFrames()
    size_t pendingAt = 0;       // frames of `pending` already handed out
    int64_t pendingStart = 0;   // output frame of pending[0]
    std::vector<float> scratch;

    void closeAll() {
        swr_free(&swr);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
        av_packet_free(&packet);
        av_frame_free(&frame);
        stream = -1;
    }

    bool openFile() {
        closeAll();
        const QByteArray name = QFile::encodeName(path);
        if (avformat_open_input(&fmt, name.constData(), nullptr, nullptr) < 0) return false;
        if (avformat_find_stream_info(fmt, nullptr) < 0) return false;
        const AVCodec* dec = nullptr;
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
        if (stream < 0 || !dec) return false;
        // A .wmv lesson is heard, not seen: its pictures are never even read.
        for (unsigned i = 0; i < fmt->nb_streams; ++i)
            if (int(i) != stream) fmt->streams[i]->discard = AVDISCARD_ALL;
        AVStream* st = fmt->streams[stream];
        codec = avcodec_alloc_context3(dec);
        if (!codec || avcodec_parameters_to_context(codec, st->codecpar) < 0) return false;
        codec->pkt_timebase = st->time_base;
        if (avcodec_open2(codec, dec, nullptr) < 0) return false;
        srcRate = codec->sample_rate > 0 ? codec->sample_rate : st->codecpar->sample_rate;
        if (srcRate <= 0) return false;
        startDelay = wmaStartDelay(st->codecpar);
        streamStart = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        restart();
        return packet && frame;
    }

    void restart() {
        swr_free(&swr);
        needTimestamp = true;
        draining = false;
        finished = false;
        pending.clear();
        pendingAt = 0;
    }

    bool setUpResampler(const AVFrame* f) {
        swr_free(&swr);
        const int inChannels = f->ch_layout.nb_channels;
        if (inChannels <= 0) return false;
        // Mono stays mono here and is copied to both sides afterwards: the
        // resampler's own upmix would lower it by 3 dB.
        swrChannels = inChannels == 1 ? 1 : 2;
        AVChannelLayout out;
        av_channel_layout_default(&out, swrChannels);
        const int ok = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_FLT, outRate,
                                           const_cast<AVChannelLayout*>(&f->ch_layout),
                                           AVSampleFormat(f->format), f->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        return ok >= 0 && swr_init(swr) >= 0;
    }

    int64_t srcToOut(int64_t s) const { return av_rescale(s, outRate, srcRate); }

    // Appends the frame's sound to `pending`.
    bool take(const AVFrame* f) {
        if (f->nb_samples <= 0) return true;
        if (needTimestamp) {
            int64_t ts = f->best_effort_timestamp;
            if (ts == AV_NOPTS_VALUE) ts = f->pts;
            const AVRational tb = fmt->streams[stream]->time_base;
            nextSrc = ts == AV_NOPTS_VALUE
                          ? 0
                          : av_rescale_q(ts - streamStart, tb, AVRational{1, srcRate});
            nextSrc -= startDelay;
            if (!setUpResampler(f)) return false;
            nextOut = srcToOut(nextSrc);
            needTimestamp = false;
        }
        nextSrc += f->nb_samples;
        decoded += f->nb_samples;
        const int room = swr_get_out_samples(swr, f->nb_samples);
        if (room < 0) return false;
        scratch.resize(size_t(room) * size_t(swrChannels));
        uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(scratch.data())};
        const int n = swr_convert(swr, outPlanes, room,
                                  const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        if (n < 0) return false;
        append(n);
        return true;
    }

    void append(int n) {
        if (pendingAt >= pending.size() / kChannels) {
            pending.clear();
            pendingAt = 0;
            pendingStart = nextOut;
        }
        const size_t at = pending.size();
        pending.resize(at + size_t(n) * kChannels);
        float* dst = pending.data() + at;
        if (swrChannels == 1) {
            for (int i = 0; i < n; ++i)
                dst[2 * i] = dst[2 * i + 1] = scratch[size_t(i)];
        } else {
            std::memcpy(dst, scratch.data(), size_t(n) * kChannels * sizeof(float));
        }
        nextOut += n;
    }

    // Decodes until more sound is pending; false at the end.
    bool decodeMore() {
        int bad = 0;
        while (!finished) {
            const int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                const bool ok = take(frame);
                av_frame_unref(frame);
                if (!ok) break;
                return true;
            }
            if (r == AVERROR_EOF) break;
            if (r != AVERROR(EAGAIN) && ++bad > kMaxBadPackets) break;
            if (draining) break;
            const int rd = av_read_frame(fmt, packet);
            if (rd < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == stream) {
                if (avcodec_send_packet(codec, packet) < 0 && ++bad > kMaxBadPackets) {
                    av_packet_unref(packet);
                    break;
                }
            }
            av_packet_unref(packet);
        }
        // What the resampler still holds belongs to the end of the file.
        if (swr && !finished) {
            const int room = swr_get_out_samples(swr, 0);
            if (room > 0) {
                scratch.resize(size_t(room) * size_t(swrChannels));
                uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(scratch.data())};
                const int n = swr_convert(swr, outPlanes, room, nullptr, 0);
                if (n > 0) append(n);
            }
        }
        finished = true;
        return pendingAt < pending.size() / kChannels;
    }
};

AudioDecoder::AudioDecoder(int outRate) : d(std::make_unique<Impl>(outRate)) {
    // A damaged file is reported through the player, not on the terminal.
    av_log_set_level(AV_LOG_FATAL);
}
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::open(const QString& path) {
    d->path = path;
    d->decoded = 0;
    d->target = 0;
    d->nextOut = 0;
    if (d->openFile()) return true;
    d->closeAll();
    return false;
}

void AudioDecoder::close() {
    d->closeAll();
}

bool AudioDecoder::isOpen() const {
    return d->stream >= 0;
}

bool AudioDecoder::seek(int64_t frame) {
    if (!isOpen()) return false;
    frame = std::max<int64_t>(0, frame);
    d->target = frame;
    const int64_t fromSrc = av_rescale(frame, d->srcRate, d->outRate) + d->startDelay -
                            int64_t(kPrerollSeconds * d->srcRate);
    if (fromSrc <= 0) {
        // From the very start the file is read exactly as when it was opened
        // (a demuxer applies the encoder delay only to its first packet).
        const int64_t keep = d->decoded;
        const bool ok = d->openFile();
        d->decoded = keep;
        d->target = frame;
        return ok;
    }
    AVStream* st = d->fmt->streams[d->stream];
    const int64_t ts =
        d->streamStart + av_rescale_q(fromSrc, AVRational{1, d->srcRate}, st->time_base);
    if (avformat_seek_file(d->fmt, d->stream, INT64_MIN, ts, ts, 0) < 0 &&
        av_seek_frame(d->fmt, d->stream, ts, AVSEEK_FLAG_BACKWARD) < 0) {
        // Not seekable: read on from the start.
        const int64_t keep = d->decoded;
        const bool ok = d->openFile();
        d->decoded = keep;
        d->target = frame;
        return ok;
    }
    avcodec_flush_buffers(d->codec);
    d->restart();
    return true;
}

int AudioDecoder::read(float* out, int maxFrames) {
    if (!isOpen()) return 0;
    int done = 0;
    while (done < maxFrames) {
        const size_t have = d->pending.size() / kChannels;
        if (d->pendingAt >= have) {
            if (!d->decodeMore()) break;
            continue;
        }
        int64_t at = d->pendingStart + int64_t(d->pendingAt);
        if (at > d->target) {
            // The file has no sound for these frames (the start of a file
            // whose first samples are its encoder's delay): silence.
            const int n = int(std::min<int64_t>(maxFrames - done, at - d->target));
            std::fill(out + size_t(done) * kChannels, out + size_t(done + n) * kChannels, 0.0f);
            done += n;
            d->target += n;
            continue;
        }
        if (at < d->target) {
            const int64_t skip = std::min<int64_t>(d->target - at, int64_t(have - d->pendingAt));
            d->pendingAt += size_t(skip);
            continue;
        }
        const int n = int(std::min<int64_t>(maxFrames - done, int64_t(have - d->pendingAt)));
        std::memcpy(out + size_t(done) * kChannels, d->pending.data() + d->pendingAt * kChannels,
                    size_t(n) * kChannels * sizeof(float));
        d->pendingAt += size_t(n);
        done += n;
        d->target = at + n;
    }
    return done;
}

int64_t AudioDecoder::position() const {
    if (d->finished && d->pendingAt >= d->pending.size() / kChannels) {
        // Read to the end: a target beyond the file settles on its end.
        int64_t end = d->needTimestamp ? -1 : d->nextOut;
        if (end < 0 && d->fmt && d->fmt->duration != AV_NOPTS_VALUE)
            end = av_rescale(d->fmt->duration, d->outRate, AV_TIME_BASE);
        if (end >= 0) return std::min(d->target, end);
    }
    return d->target;
}

int64_t AudioDecoder::framesDecoded() const {
    return d->decoded;
}
