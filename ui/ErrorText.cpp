/*
 * Turns the error records of the lower layers into the texts the user reads, marked for
 * translation. errorText picks a sentence by error kind. File-creation and settings errors go
 * through fileCreateText, which prefers the SaveFailure details over the plain reason.
 * saveFailureText in turn draws its system part from systemErrorText. registrationFailures reuses
 * these pieces for each failed item of a file-type registration.
 */
#include "ui/ErrorText.h"

#include "shell/FileTypeRegistration.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace sev {

namespace {

// Gives the functions below tr() under the one context sev::ErrorText.
struct Words {
    Q_DECLARE_TR_FUNCTIONS(sev::ErrorText)
};

} // namespace

QString systemErrorText(int error)
{
    // EDQUOT is guarded because not every platform defines it. Any number not listed falls back to
    // the number itself with the C library's strerror text, read in the local encoding.
    switch (error) {
    case ENOSPC: return Words::tr("Diskte yer kalmadı");
#ifdef EDQUOT
    case EDQUOT: return Words::tr("Disk kotası doldu");
#endif
    case EFBIG: return Words::tr("Dosya boyutu sınırı aşıldı");
    case EACCES:
    case EPERM: return Words::tr("Erişim izni yok");
    case EROFS: return Words::tr("Dosya sistemi salt okunur");
    case ENOENT: return Words::tr("Böyle bir dosya ya da klasör yok");
    case ENOTDIR: return Words::tr("Yolun bir parçası klasör değil");
    case EISDIR: return Words::tr("Bu bir klasör");
    case EIO: return Words::tr("Giriş/çıkış hatası");
    case ENAMETOOLONG: return Words::tr("Dosya adı çok uzun");
    case EMFILE:
    case ENFILE: return Words::tr("Açık dosya sınırına ulaşıldı");
    case ENOMEM: return Words::tr("Bellek yetersiz");
    case EBUSY: return Words::tr("Dosya kullanımda");
    default:
        return Words::tr("Sistem hatası %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString saveFailureText(const SaveFailure &failure)
{
    using Step = SaveFailure::Step;
    // The note on the kept old file carries its own leading separator, so the cases below simply
    // append it after their text.
    const QString kept = failure.oldFileKept ? Words::tr(". Eski dosya olduğu gibi duruyor") : QString();
    const QString system = systemErrorText(failure.systemError);
    switch (failure.step) {
    case Step::NotRegularFile:
        return Words::tr("Sıradan bir dosya değil");
    // Here the kept old file gets its own wording instead of the shared note.
    case Step::FolderRefuses:
        return Words::tr("Klasöre yazılamıyor (%1)").arg(system)
               + (failure.oldFileKept ? Words::tr(". Eski dosya, bozulmasın diye yerinde değiştirilmedi")
                                      : QString());
    case Step::Open:
    case Step::Write:
        return system + kept;
    case Step::Sync:
        return Words::tr("%1 (veriler diske yazılamadı)").arg(system) + kept;
    case Step::Rename:
        return Words::tr("%1 (yeni dosya yerine konamadı)").arg(system) + kept;
    case Step::FolderSync:
        // No note on the old file is added here, since the new file was already written.
        return Words::tr("%1 (dosya yazıldı, ancak klasördeki değişiklik diske işlenemedi)").arg(system);
    case Step::Platform:
        return failure.platformText + kept;
    }
    // Reached only for a step value outside the listed ones.
    return system;
}

namespace {

QString fileCreateText(const Error &error)
{
    // Settings errors use this too, after their own lead sentence.
    const QString why = error.save() ? saveFailureText(*error.save()) : error.reason();
    return Words::tr("\"%1\" dosyası oluşturulamıyor. %2").arg(error.detail(), why);
}

} // namespace

QString errorText(const Error &error)
{
    switch (error.kind()) {
    case ErrorKind::InvalidInteger:
        return Words::tr("'%1' geçerli bir tamsayı değeri değil").arg(error.detail());
    case ErrorKind::IndexOutOfBounds:
        return Words::tr("Liste dizini sınırların dışında (%1)").arg(error.detail());
    case ErrorKind::InvalidColour:
        return Words::tr("'%1' geçerli bir renk değeri değil").arg(error.detail());
    case ErrorKind::InvalidSettingType:
        return Words::tr("'%1' için geçersiz veri türü").arg(error.detail());
    case ErrorKind::FileOpen:
        return Words::tr("\"%1\" dosyası açılamıyor. %2").arg(error.detail(), error.reason());
    case ErrorKind::FileCreate:
        return fileCreateText(error);
    case ErrorKind::NotMidi:
        return Words::tr("\"%1\" okunabilir bir MIDI dosyası değil. %2").arg(error.detail(), error.reason());
    case ErrorKind::NotMusicXml:
        return Words::tr("\"%1\" okunabilir bir MusicXML dosyası değil. %2").arg(error.detail(), error.reason());
    case ErrorKind::SoundFile:
        return Words::tr("Ses dosyası yazılamıyor. %1").arg(error.reason());
    case ErrorKind::SettingsNotSaved:
        return Words::tr("Ayarlar kaydedilemedi. %1").arg(fileCreateText(error));
    case ErrorKind::Message:
        // Message errors carry their whole text in detail; the same text is the fallback for an
        // unlisted kind.
        return error.detail();
    }
    return error.detail();
}

QStringList registrationFailures(const RegistrationResult &result)
{
    // Each line names its target already: a file's error says only why.
    QStringList out;
    for (const RegistrationItem &item : result.items) {
        if (!item.error)
            continue;
        const Error &e = *item.error;
        // A FileCreate item leaves out the file-creation sentence, because the line already starts
        // with its target; other kinds use their full errorText.
        const QString why = e.kind() != ErrorKind::FileCreate ? errorText(e)
                            : e.save()                        ? saveFailureText(*e.save())
                                                              : e.reason();
        out << Words::tr("%1: %2").arg(item.target, why);
    }
    return out;
}

} // namespace sev
