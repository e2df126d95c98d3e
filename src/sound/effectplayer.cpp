// SPDX-FileCopyrightText: 2026 The Aerolume developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effectplayer.h"
#include "soundfiles.h"

#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <list>
#include <pulse/context.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

namespace {
constexpr char EffectRole[] = "event";
// How far ahead of the speaker the server keeps an effect: a new press is
// heard this soon after it.
constexpr pa_usec_t LatencyMicroseconds = 10000;
// Written at once on a play: more than any effect holds, and well under what
// the server queues for a stream. A longer sound is fed as the server asks.
constexpr size_t WrittenAtOnceBytes = 1024 * 1024;
// Silence after each sound, well past what the server holds ahead of the
// speaker at the stream's latency: the stream is corked once the server has
// taken the last samples, and a cork drops what the speaker has not played yet.
constexpr pa_usec_t SilentTailMicroseconds = 5 * LatencyMicroseconds;
constexpr quint16 IntegerSamples = 1;
constexpr quint16 FloatSamples = 3;

// The samples of a WAV file and how to play them; no valid layout when the file
// holds none that the server can play.
struct Sound {
    pa_sample_spec layout { PA_SAMPLE_INVALID, 0, 0 };
    QByteArray samples;

    bool isPlayable() const { return pa_sample_spec_valid(&layout) && !samples.isEmpty(); }
};

pa_sample_format_t sampleFormat(quint16 kind, quint16 bits)
{
    if (kind == FloatSamples)
        return bits == 32 ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_INVALID;
    if (kind != IntegerSamples)
        return PA_SAMPLE_INVALID;
    switch (bits) {
    case 8:
        return PA_SAMPLE_U8;
    case 16:
        return PA_SAMPLE_S16LE;
    case 24:
        return PA_SAMPLE_S24LE;
    case 32:
        return PA_SAMPLE_S32LE;
    default:
        return PA_SAMPLE_INVALID;
    }
}

// The file was checked whole when its copy was taken: this only reads the
// format and the data from it, and keeps whole frames.
Sound readSound(const QString &fileName)
{
    const QByteArray bytes = SoundFiles::readEffect(fileName);
    Sound sound;
    if (!SoundFiles::isCompleteWav(bytes))
        return sound;
    const QByteArray format = SoundFiles::chunkBody(bytes, "fmt ");
    const char *fields = format.constData();
    sound.layout.format = sampleFormat(qFromLittleEndian<quint16>(fields), qFromLittleEndian<quint16>(fields + 14));
    sound.layout.channels = quint8(std::min<quint16>(qFromLittleEndian<quint16>(fields + 2), PA_CHANNELS_MAX + 1));
    sound.layout.rate = qFromLittleEndian<quint32>(fields + 4);
    if (!pa_sample_spec_valid(&sound.layout))
        return sound;
    const QByteArray data = SoundFiles::chunkBody(bytes, "data");
    sound.samples = data.left(data.size() - data.size() % int(pa_frame_size(&sound.layout)));
    if (sound.samples.isEmpty())
        return sound;
    // Unsigned 8-bit samples are silent at their middle value, every other kind at zero.
    const char silence = sound.layout.format == PA_SAMPLE_U8 ? char(0x80) : char(0);
    const QByteArray tail(int(pa_usec_to_bytes(SilentTailMicroseconds, &sound.layout)), silence);
    sound.samples += tail;
    return sound;
}

void setIdentity(pa_proplist *properties)
{
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, DesktopIdentity::ApplicationName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, DesktopIdentity::ApplicationId);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, DesktopIdentity::IconName);
}

// One connection to the sound server for all effects, with a thread of its
// own that answers the server; it lives as long as some effect does. The game
// never waits for the server: what needs it happens once it answers.
class Connection {
public:
    static std::shared_ptr<Connection> shared()
    {
        static std::weak_ptr<Connection> current;
        std::shared_ptr<Connection> connection = current.lock();
        if (!connection) {
            connection = std::make_shared<Connection>();
            current = connection;
        }
        return connection;
    }

    Connection()
    {
        loop = pa_threaded_mainloop_new();
        pa_proplist *properties = pa_proplist_new();
        setIdentity(properties);
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), nullptr, properties);
        pa_proplist_free(properties);
        pa_context_set_state_callback(context, &Connection::contextChanged, this);
        // A server that is not running is not started for the game: it then
        // plays its effects silently.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0)
            pa_threaded_mainloop_start(loop);
    }

    ~Connection()
    {
        pa_threaded_mainloop_stop(loop);
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_threaded_mainloop_free(loop);
    }

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    pa_context *ready() const { return pa_context_get_state(context) == PA_CONTEXT_READY ? context : nullptr; }

    void lock() { pa_threaded_mainloop_lock(loop); }
    void unlock() { pa_threaded_mainloop_unlock(loop); }

    // With the lock held.
    void join(EffectPlayer::Stream *stream);
    void leave(EffectPlayer::Stream *stream) { members.remove(stream); }

private:
    static void contextChanged(pa_context *, void *self);

    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    std::list<EffectPlayer::Stream *> members;
};

class Locked {
public:
    explicit Locked(Connection &connection)
        : connection(connection)
    {
        connection.lock();
    }
    ~Locked() { connection.unlock(); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

private:
    Connection &connection;
};
}

// One effect's stream; every member is used with the connection's lock held.
struct EffectPlayer::Stream {
    Stream(Sound sound, const QString &name)
        : connection(Connection::shared())
        , sound(std::move(sound))
        , name(name.toUtf8())
    {
        const Locked locked(*connection);
        connection->join(this);
    }

    ~Stream()
    {
        const Locked locked(*connection);
        connection->leave(this);
        if (drain) {
            pa_operation_cancel(drain);
            pa_operation_unref(drain);
        }
        if (stream) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
    }

    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    // Once the server answers.
    void open(pa_context *context)
    {
        if (stream || !sound.isPlayable())
            return;
        pa_proplist *properties = pa_proplist_new();
        setIdentity(properties);
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, EffectRole);
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, name.constData());
        stream = pa_stream_new_with_proplist(context, name.constData(), &sound.layout, nullptr, properties);
        pa_proplist_free(properties);
        if (!stream)
            return;
        pa_stream_set_state_callback(stream, &Stream::stateChanged, this);
        pa_stream_set_write_callback(stream, &Stream::asked, this);
        // Nothing is held back to fill a buffer first: a sound starts with its
        // first samples. The stream rests corked between sounds, so that the
        // sound card may sleep.
        pa_buffer_attr buffer;
        buffer.maxlength = uint32_t(-1);
        buffer.tlength = uint32_t(pa_usec_to_bytes(LatencyMicroseconds, &sound.layout));
        buffer.prebuf = 0;
        buffer.minreq = uint32_t(-1);
        buffer.fragsize = uint32_t(-1);
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        pa_stream_connect_playback(stream, nullptr, &buffer, flags, nullptr, nullptr);
    }

    void play()
    {
        if (!sound.isPlayable())
            return;
        underWay = true;
        ++round;
        if (!stream || pa_stream_get_state(stream) != PA_STREAM_READY) {
            waiting = true;
            return;
        }
        start();
    }

    // Drops whatever of the sound is still queued or playing and gives the
    // server the whole sound again, from its start.
    void start()
    {
        waiting = false;
        pa_operation_unref_if_any(pa_stream_cork(stream, 0, nullptr, nullptr));
        pa_operation_unref_if_any(pa_stream_flush(stream, nullptr, nullptr));
        written = 0;
        write(WrittenAtOnceBytes);
    }

    void write(size_t most)
    {
        const size_t length = std::min(most, size_t(sound.samples.size()) - written);
        if (length == 0)
            return;
        if (pa_stream_write(stream, sound.samples.constData() + written, length, nullptr, 0, PA_SEEK_RELATIVE) != 0)
            return;
        written += length;
        awaitEnd();
    }

    // The server says when what it holds has been played; it answers only the
    // last of several such questions, so one is asked at a time.
    void awaitEnd()
    {
        if (drain || written < size_t(sound.samples.size()))
            return;
        drainedRound = round;
        drain = pa_stream_drain(stream, &Stream::drained, this);
    }

    static void pa_operation_unref_if_any(pa_operation *operation)
    {
        if (operation)
            pa_operation_unref(operation);
    }

    static void stateChanged(pa_stream *stream, void *self)
    {
        auto *effect = static_cast<Stream *>(self);
        if (pa_stream_get_state(stream) == PA_STREAM_READY && effect->waiting)
            effect->start();
    }

    static void asked(pa_stream *, size_t length, void *self)
    {
        auto *effect = static_cast<Stream *>(self);
        if (effect->underWay && !effect->waiting)
            effect->write(length);
    }

    static void drained(pa_stream *stream, int success, void *self)
    {
        auto *effect = static_cast<Stream *>(self);
        pa_operation_unref(effect->drain);
        effect->drain = nullptr;
        if (effect->drainedRound != effect->round && success) {
            effect->awaitEnd();
            return;
        }
        effect->underWay = false;
        pa_operation_unref_if_any(pa_stream_cork(stream, 1, nullptr, nullptr));
    }

    const std::shared_ptr<Connection> connection;
    const Sound sound;
    const QByteArray name;
    pa_stream *stream = nullptr;
    pa_operation *drain = nullptr;
    size_t written = 0;
    // Each play is a round; the server's word on an earlier one is old news.
    unsigned round = 0;
    unsigned drainedRound = 0;
    bool underWay = false;
    // Asked to play before the server answered.
    bool waiting = false;
};

void Connection::join(EffectPlayer::Stream *stream)
{
    members.push_back(stream);
    if (pa_context *context = ready())
        stream->open(context);
}

void Connection::contextChanged(pa_context *, void *self)
{
    auto *connection = static_cast<Connection *>(self);
    if (pa_context *context = connection->ready()) {
        for (EffectPlayer::Stream *stream : connection->members)
            stream->open(context);
    }
}

EffectPlayer::EffectPlayer(const QString &fileName, const QString &name, QObject *parent)
    : QObject(parent)
    , file(fileName)
    , stream(std::make_unique<Stream>(readSound(fileName), name.isEmpty() ? QFileInfo(fileName).fileName() : name))
{
}

EffectPlayer::~EffectPlayer() = default;

void EffectPlayer::play()
{
    const Locked locked(*stream->connection);
    stream->play();
}

bool EffectPlayer::isFinished() const
{
    const Locked locked(*stream->connection);
    return !stream->underWay;
}
