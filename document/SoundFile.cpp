#include "document/SoundFile.h"

#include <QCoreApplication>

#include "base/AtomicFile.h"
#include "base/Error.h"
#include "base/RuntimeLibrary.h"
#include "audio/OfflineRender.h"
#include "audio/SoundBank.h"
#include "audio/TunedSounds.h"
#include "document/NoteFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <sndfile.h>

#include <cstring>
#include <memory>

namespace sev {

namespace {
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::SoundFile)
};
} // namespace

namespace {

// libsndfile writes through its virtual I/O into a Qt device.
struct DeviceIo {
    static QIODevice &dev(void *self) { return *static_cast<QIODevice *>(self); }
    static sf_count_t length(void *self) { return dev(self).size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void *self)
    {
        QIODevice &d = dev(self);
        const qint64 base = whence == SEEK_CUR ? d.pos() : whence == SEEK_END ? d.size() : 0;
        return d.seek(base + offset) ? d.pos() : -1;
    }
    static sf_count_t read(void *dst, sf_count_t count, void *self)
    {
        const qint64 n = dev(self).isReadable() ? dev(self).read(static_cast<char *>(dst), count) : 0;
        return std::max<qint64>(0, n);
    }
    static sf_count_t write(const void *src, sf_count_t count, void *self)
    {
        return std::max<qint64>(0, dev(self).write(static_cast<const char *>(src), count));
    }
    static sf_count_t tell(void *self) { return dev(self).pos(); }
};

Error soundError(const QString &what)
{
    return Error(ErrorKind::SoundFile, QString(), what);
}

// libsndfile is opened when a sound file is first written: linked to the
// program, it and its codecs' libraries (FLAC, Vorbis, Opus, MP3 ...) would
// be loaded before every start of the window.
#define SEV_SNDFILE_CALLS(X) X(open_virtual) X(command) X(writef_short) X(close) X(strerror)
#define SEV_SNDFILE_MEMBER(f) SEV_RUNTIME_MEMBER(sf_, f)
#define SEV_SNDFILE_LOOKUP(f) SEV_RUNTIME_LOOKUP(sf_, f)
struct SndfileCalls {
    bool ok = false;
    SEV_SNDFILE_CALLS(SEV_SNDFILE_MEMBER)
};
struct Sndfile : SndfileCalls {
    QString error; // why it could not be used; empty when it can
};

const Sndfile &sndfile()
{
    static const Sndfile library = [] {
        RuntimeLibraryProblem problem;
        Sndfile l;
        static_cast<SndfileCalls &>(l) = openRuntimeLibrary<SndfileCalls>(
            "libsndfile.so.1",
            [](void *handle, SndfileCalls &table) { return true SEV_SNDFILE_CALLS(SEV_SNDFILE_LOOKUP); }, &problem);
        if (!problem.loadError.empty())
            l.error = QStringLiteral("libsndfile could not be loaded: %1").arg(QString::fromStdString(problem.loadError));
        else if (!l.ok)
            l.error = QStringLiteral("libsndfile lacks %1.").arg(QString::fromStdString(problem.missingCall));
        return l;
    }();
    return library;
}

} // namespace

std::optional<SoundFormat> soundFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("wav"))
        return SoundFormat::Wav;
    if (suffix == QLatin1String("flac"))
        return SoundFormat::Flac;
    return std::nullopt;
}

void writeSoundFile(QIODevice &device, const QList<QString> &noteLines, SoundFormat format, const Tuning &tuning,
                    const MetronomePlan &metronome)
{
    OfflineRender render(TunedSounds::make(SoundBank::instance(), tuning), tuneOf(noteLines), metronome);
    if (render.totalFrames() > MaxSoundSeconds * OfflineRender::Rate)
        throw soundError(Words::tr("Ezgi %1 saatten uzun sürüyor.").arg(MaxSoundSeconds / 3600));

    const Sndfile &lib = sndfile();
    if (!lib.error.isEmpty())
        throw soundError(lib.error);
    SF_VIRTUAL_IO io{&DeviceIo::length, &DeviceIo::seek, &DeviceIo::read, &DeviceIo::write, &DeviceIo::tell};
    SF_INFO info{};
    info.samplerate = OfflineRender::Rate;
    info.channels = OfflineRender::Channels;
    info.format = (format == SoundFormat::Wav ? SF_FORMAT_WAV : SF_FORMAT_FLAC) | SF_FORMAT_PCM_16;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE *)> sf(lib.open_virtual(&io, SFM_WRITE, &info, &device), lib.close);
    if (!sf)
        throw soundError(QString::fromUtf8(lib.strerror(nullptr)));
    if (format == SoundFormat::Flac) {
        // The fastest FLAC setting: an hour's tune is written in seconds,
        // and the higher settings make the file only a few per cent smaller.
        double level = 0.0;
        lib.command(sf.get(), SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    std::vector<std::int16_t> block(std::size_t(OfflineRender::BlockFrames * OfflineRender::Channels));
    for (int n; (n = render.next(block.data())) > 0;) {
        if (lib.writef_short(sf.get(), block.data(), n) != n)
            throw soundError(QString::fromUtf8(lib.strerror(sf.get())));
    }
    if (lib.close(sf.release()) != 0)
        throw soundError(QStringLiteral("libsndfile could not finish it."));
}

QByteArray soundFileOf(const QList<QString> &noteLines, SoundFormat format, const Tuning &tuning,
                       const MetronomePlan &metronome)
{
    // Room for the whole of a WAV file up front (its size is known), so the
    // buffer never moves while it fills.
    QByteArray bytes;
    const std::int64_t frames =
        OfflineRender(TunedSounds::make(SoundBank::instance(), tuning), tuneOf(noteLines), metronome).totalFrames();
    if (format == SoundFormat::Wav && frames <= MaxSoundSeconds * OfflineRender::Rate)
        bytes.reserve(qsizetype(64 + frames * OfflineRender::Channels * 2));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    writeSoundFile(buffer, noteLines, format, tuning, metronome);
    buffer.close();
    return bytes;
}

void saveSoundFile(const NoteList &list, const QString &path, SoundFormat format, const Tuning &tuning,
                   const MetronomePlan &metronome)
{
    // Made whole in memory, then handed to the atomic writer like every
    // other save.
    writeFileAtomically(path, soundFileOf(list.noteLines(), format, tuning, metronome));
}

} // namespace sev
