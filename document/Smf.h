#pragma once
// Standard MIDI Files, read and written byte by byte.
//
// Why our own: the file module of drumstick on Debian 12 is built against
// Qt 5 (QSmf is a Qt 5 QObject) and cannot live in this Qt 6 program;
// libsmf reads past its buffer when a track chunk claims more bytes than the
// file holds and quietly cuts broken tracks short; portsmf writes type 1
// files only. The reader takes outside input, so it checks every length
// against the bytes that are there and has a fuzz target.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace sev::smf {

// A file that is not a readable Standard MIDI File; what() says why.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Event {
    std::int64_t tick = 0;     // absolute, from the start of its track
    int track = 0;             // index among the file's track chunks
    std::uint8_t status = 0;   // 0x80..0xEF a channel message, 0xFF meta, 0xF0 / 0xF7 system exclusive
    std::uint8_t metaType = 0; // for meta events
    std::uint8_t data1 = 0, data2 = 0; // for channel messages
    QByteArray data;           // payload of meta and system-exclusive events

    int kind() const { return status & 0xF0; }
    int channel() const { return status & 0x0F; }
};

struct File {
    int format = 0;
    // Ticks per quarter note; or, when smpteFps is not 0, ticks per frame of
    // a time code of smpteFps frames per second (29 stands for 29.97).
    int division = 0;
    int smpteFps = 0;
    int trackCount = 0;
    // Each track's events in file order, tracks one after the other.
    std::vector<Event> events;
};

// Reads a whole file as tolerantly as the common players do: the tracks the
// header declares and not what follows them; a track whose length runs past
// the file's end up to its end-of-track or the file's end; an event cut off
// by its track's end is left out and ends the track. Throws FormatError for
// a wrong header, a delta time longer than four bytes, a data byte where a
// status belongs, a status byte that has no place in a file, and a file
// without a track.
File read(const QByteArray &bytes);

// Writes one track chunk's events (absolute ticks, non-decreasing) as a
// type 0 file. A gap longer than a delta time can hold is bridged with
// empty text events. No running status: every event carries its status.
QByteArray writeType0(int division, const std::vector<Event> &events);

// Milliseconds from the start of the file at each event of `file` (same
// order), following the tempo changes of every track; rounded to the
// nearest millisecond.
std::vector<std::int64_t> eventMilliseconds(const File &file);

} // namespace sev::smf
