#pragma once
// The program's one error type: what went wrong (its kind) and what it is
// about (a detail: the text, the index, the file), with the reason where one
// is known. Every layer throws it (or hands it back where a failure must not
// end the caller), and only the window words it for the user
// (ui/ErrorText.h): nothing below the window shows or words an error.
#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace sev {

enum class ErrorKind {
    InvalidInteger,     // detail: the text that is not an integer
    IndexOutOfBounds,   // detail: the index
    InvalidColour,      // detail: the text that is not a colour
    InvalidSettingType, // detail: the setting's name
    FileOpen,           // detail: the path; reason: why it cannot be read
    FileCreate,         // detail: the path; save: why it cannot be written
    NotMidi,            // detail: the path; reason: what is wrong with it
    NotMusicXml,        // detail: the path; reason: what is wrong with it
    SoundFile,          // reason: why the sound cannot be written
    SettingsNotSaved,   // as FileCreate, for the settings' file
    Message,            // detail: a text already worded for the user
};

// Where replacing a file stopped, and the system's error number there.
struct SaveFailure {
    enum class Step {
        Open,           // the file could not be opened or created (EISDIR: it is a folder)
        NotRegularFile, // a device or pipe stands where the file goes
        FolderRefuses,  // the folder takes no new file
        Write,          // writing, or closing, the new file
        Sync,           // flushing the new file's data to the disk
        Rename,         // putting the new file in the old one's place
        FolderSync,     // the new file is in place, but the folder's change is not on the disk
        Platform,       // a platform's own text says it
    };
    Step step = Step::Open;
    int systemError = 0;
    bool oldFileKept = false;  // an old file stays as it was
    QString platformText;      // Step::Platform
};

class Error : public std::exception {
public:
    Error(ErrorKind kind, QString detail, QString reason = {})
        : m_kind(kind), m_detail(std::move(detail)), m_reason(std::move(reason)), m_what(technical()) {}
    Error(ErrorKind kind, QString detail, SaveFailure save)
        : m_kind(kind), m_detail(std::move(detail)), m_save(std::move(save)), m_what(technical()) {}

    ErrorKind kind() const noexcept { return m_kind; }
    const QString &detail() const noexcept { return m_detail; }
    const QString &reason() const noexcept { return m_reason; }
    const std::optional<SaveFailure> &save() const noexcept { return m_save; }
    // For logs and crash reports, not for the user.
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::string technical() const
    {
        return "error " + std::to_string(int(m_kind)) + ": " + m_detail.toStdString()
               + (m_reason.isEmpty() ? std::string() : " (" + m_reason.toStdString() + ")");
    }
    ErrorKind m_kind;
    QString m_detail;
    QString m_reason;
    std::optional<SaveFailure> m_save;
    std::string m_what;
};

Error invalidInteger(const QString &text);
Error badIndex(long long index);

} // namespace sev
