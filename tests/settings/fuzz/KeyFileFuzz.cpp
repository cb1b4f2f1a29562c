// Fuzzes the key file reader. The input is the file as it comes from disk.
// Checked: nothing crashes or trips a sanitizer; the result is consistent
// (14 values, or the values before the bad line, or a line count other than
// 14); the values a save writes, in the form the file was found in, read
// back the same.
#include "settings/KeyFile.h"

#include <cstdlib>

using namespace sev;

namespace {
void check(bool ok)
{
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    KeyFileEncoding encoding = KeyFileEncoding::Ansi;
    const KeyFileContent content = KeyFile::parse(bytes, &encoding);
    switch (content.status) {
    case KeyFileContent::Status::Missing:
        check(false); // only a file that is not there
        break;
    case KeyFileContent::Status::WrongLineCount:
        check(content.lineCount != NoteCount && content.values.empty());
        break;
    case KeyFileContent::Status::BadLine:
        check(content.lineCount == NoteCount);
        check(content.badLine >= 0 && content.badLine < NoteCount);
        check(content.values.size() == size_t(content.badLine));
        check(content.error.has_value());
        break;
    case KeyFileContent::Status::Values: {
        check(content.lineCount == NoteCount && content.values.size() == size_t(NoteCount));
        // What a save writes: the low 16 bits of each value.
        std::array<std::uint16_t, NoteCount> values{};
        for (int k = 0; k < NoteCount; ++k)
            values[size_t(k)] = std::uint16_t(content.values[size_t(k)]);
        KeyFileEncoding again = KeyFileEncoding::Ansi;
        const KeyFileContent back = KeyFile::parse(KeyFile::encode(values, encoding), &again);
        check(again == encoding);
        check(back.status == KeyFileContent::Status::Values);
        for (int k = 0; k < NoteCount; ++k)
            check(back.values[size_t(k)] == values[size_t(k)]);
        break;
    }
    }
    return 0;
}
