#include "ui/ErrorText.h"

#include "shell/FileTypeRegistration.h"

#include <cerrno>
#include <cstring>

namespace sev {

QString systemErrorText(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("Diskte yer kalmadı");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("Disk kotası doldu");
#endif
    case EFBIG: return QStringLiteral("Dosya boyutu sınırı aşıldı");
    case EACCES:
    case EPERM: return QStringLiteral("Erişim izni yok");
    case EROFS: return QStringLiteral("Dosya sistemi salt okunur");
    case ENOENT: return QStringLiteral("Böyle bir dosya ya da klasör yok");
    case ENOTDIR: return QStringLiteral("Yolun bir parçası klasör değil");
    case EISDIR: return QStringLiteral("Bu bir klasör");
    case EIO: return QStringLiteral("Giriş/çıkış hatası");
    case ENAMETOOLONG: return QStringLiteral("Dosya adı çok uzun");
    case EMFILE:
    case ENFILE: return QStringLiteral("Açık dosya sınırına ulaşıldı");
    case ENOMEM: return QStringLiteral("Bellek yetersiz");
    case EBUSY: return QStringLiteral("Dosya kullanımda");
    default:
        return QStringLiteral("Sistem hatası %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString saveFailureText(const SaveFailure &failure)
{
    using Step = SaveFailure::Step;
    const QString kept = failure.oldFileKept ? QStringLiteral(". Eski dosya olduğu gibi duruyor") : QString();
    const QString system = systemErrorText(failure.systemError);
    switch (failure.step) {
    case Step::NotRegularFile:
        return QStringLiteral("Sıradan bir dosya değil");
    case Step::FolderRefuses:
        return QStringLiteral("Klasöre yazılamıyor (%1)").arg(system)
               + (failure.oldFileKept ? QStringLiteral(". Eski dosya, bozulmasın diye yerinde değiştirilmedi")
                                      : QString());
    case Step::Open:
    case Step::Write:
        return system + kept;
    case Step::Sync:
        return system + QStringLiteral(" (veriler diske yazılamadı)") + kept;
    case Step::Rename:
        return system + QStringLiteral(" (yeni dosya yerine konamadı)") + kept;
    case Step::FolderSync:
        return system + QStringLiteral(" (dosya yazıldı, ancak klasördeki değişiklik diske işlenemedi)");
    case Step::Platform:
        return failure.platformText + kept;
    }
    return system;
}

namespace {

QString fileCreateText(const Error &error)
{
    const QString why = error.save() ? saveFailureText(*error.save()) : error.reason();
    return QStringLiteral("Cannot create file \"%1\". %2").arg(error.detail(), why);
}

} // namespace

QString errorText(const Error &error)
{
    switch (error.kind()) {
    case ErrorKind::InvalidInteger:
        return QStringLiteral("'%1' is not a valid integer value").arg(error.detail());
    case ErrorKind::IndexOutOfBounds:
        return QStringLiteral("List index out of bounds (%1)").arg(error.detail());
    case ErrorKind::InvalidColour:
        return QStringLiteral("'%1' is not a valid colour value").arg(error.detail());
    case ErrorKind::InvalidSettingType:
        return QStringLiteral("Invalid data type for '%1'").arg(error.detail());
    case ErrorKind::FileOpen:
        return QStringLiteral("Cannot open file \"%1\". %2").arg(error.detail(), error.reason());
    case ErrorKind::FileCreate:
        return fileCreateText(error);
    case ErrorKind::NotMidi:
        return QStringLiteral("\"%1\" is not a MIDI file that can be read. %2").arg(error.detail(), error.reason());
    case ErrorKind::NotMusicXml:
        return QStringLiteral("\"%1\" is not a MusicXML file that can be read. %2").arg(error.detail(), error.reason());
    case ErrorKind::SoundFile:
        return QStringLiteral("The sound file cannot be written. %1").arg(error.reason());
    case ErrorKind::SettingsNotSaved:
        return QStringLiteral("Ayarlar kaydedilemedi. ") + fileCreateText(error);
    case ErrorKind::Message:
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
        const QString why = e.kind() != ErrorKind::FileCreate ? errorText(e)
                            : e.save()                        ? saveFailureText(*e.save())
                                                              : e.reason();
        out << item.target + QStringLiteral(": ") + why;
    }
    return out;
}

} // namespace sev
