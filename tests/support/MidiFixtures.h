#pragma once
// MIDI files as other programs write them, for the import tests.
#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sevtest {

inline QByteArray be32(quint32 v)
{
    QByteArray b;
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xFF));
    return b;
}

// A note of a one-voice tune: its pitch in MIDI semitones (fractions are
// bends) and the milliseconds since the note before.
struct BentNote {
    double pitch;
    int pause;
};

// A Hüseyni phrase on La with its Si two komas flat, at the pad's own
// pitches.
inline std::vector<BentNote> huseyniPhrase()
{
    const double koma = 12.0 / 53.0;
    return {{57, 0},   {59 - 2 * koma, 250}, {60, 250}, {62, 250}, {64, 500}, {62, 125},
            {60, 125}, {59 - 2 * koma, 250}, {57, 250}, {55, 500}, {53, 250}, {52, 250},
            {50, 500}, {52, 250}, {57, 750}};
}

// The tune `shift` semitones up as a notation program writes it: each note
// a key with a bend before it (bend range two semitones, the players'
// default), one tick a millisecond, the last note ringing 400 ms.
inline QByteArray bentTuneMidi(const std::vector<BentNote> &tune, double shift)
{
    QByteArray body;
    const auto delta = [&](int ms) {
        QByteArray b(1, char(ms & 0x7F));
        for (int v = ms >> 7; v; v >>= 7)
            b.prepend(char(0x80 | (v & 0x7F)));
        body += b;
    };
    const auto event = [&](int status, int d1, int d2) {
        body += char(status);
        body += char(d1);
        body += char(d2);
    };
    int previousKey = -1;
    for (const BentNote &n : tune) {
        const double pitch = n.pitch + shift;
        const int key = int(std::lround(pitch));
        const int bend = 8192 + int(std::lround((pitch - key) / 2.0 * 8192));
        delta(n.pause);
        if (previousKey >= 0) {
            event(0x80, previousKey, 0);
            delta(0);
        }
        event(0xE0, bend & 0x7F, bend >> 7);
        delta(0);
        event(0x90, key, 100);
        previousKey = key;
    }
    delta(400);
    event(0x80, previousKey, 0);
    body += QByteArray::fromHex("00FF2F00");
    return QByteArray("MThd") + be32(6) + QByteArray::fromHex("00000001E728") + "MTrk" + be32(quint32(body.size()))
        + body;
}

} // namespace sevtest
