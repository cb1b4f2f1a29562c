#!/usr/bin/env python3
"""Turn SymbTr text scores (the 8 columns Sira Kod Nota53 Koma53 Pay Payda Ms Offset, one row a line; '#' lines
are comments) into scores a notation program reads:

  --musicxml  MusicXML as Turkish scores are written in it: the step and octave of Nota53 and the sign of Turkish
              notation nearest to its komas (the signs' MusicXML names, with the alter MusicXML gives them, as the
              collection's own MusicXML files do), so that notation programs can read it;
  --abc       ABC with every note's komas as an exact microtonal accidental (a koma is 12/53 of a semitone), for
              abc2midi, which writes them as pitch bends.

Time: the usul rows (Kod 51), or the usul's name, give the measure; notes that cross a bar line are split and
tied; Kod 8 rows are grace notes; rests are 'Es'; the tempo comes from the rows' milliseconds."""
import sys, math, pathlib, re
from fractions import Fraction as F

NATURAL = {'Do': 0, 'Re': 9, 'Mi': 18, 'Fa': 22, 'Sol': 31, 'La': 40, 'Si': 49}
STEP = {'Do': 'C', 'Re': 'D', 'Mi': 'E', 'Fa': 'F', 'Sol': 'G', 'La': 'A', 'Si': 'B'}
USUL = {'sofyan': (4, 4), 'nimsofyan': (2, 4), 'duyek': (8, 8), 'aksak': (9, 8), 'raksaksagi': (9, 8),
        'curcuna': (10, 8), 'kapali_curcuna': (10, 8), 'semai': (3, 4), 'yuruksemai': (6, 8), 'devrihindi': (7, 8),
        'turkaksagi': (5, 8), 'evfer': (9, 4), 'senginsemai': (6, 4), 'devrituran': (7, 4), 'nimcember': (12, 8),
        'musemmen': (8, 8), 'ciftesofyan': (4, 4), 'yuruksofyan': (2, 4)}
TYPES = [(F(1), 'whole'), (F(1, 2), 'half'), (F(1, 4), 'quarter'), (F(1, 8), 'eighth'), (F(1, 16), '16th'),
         (F(1, 32), '32nd'), (F(1, 64), '64th'), (F(1, 128), '128th'), (F(1, 256), '256th')]


def pitch(nota, koma):
    m = re.fullmatch(r'(Do|Re|Mi|Fa|Sol|La|Si)(\d)(?:([#b])(\d+))?', nota)
    if not m:
        raise ValueError(f'note name {nota!r}')
    name, octave = m.group(1), int(m.group(2))
    komas = int(koma) - (53 * (octave + 1) + NATURAL[name])
    if m.group(3):
        written = int(m.group(4)) * (1 if m.group(3) == '#' else -1)
        if written != komas:
            raise ValueError(f'{nota} is {written:+d} komas but Koma53 {koma} says {komas:+d}')
    return STEP[name], octave, komas


def type_of(d):
    for base, name in TYPES:
        for dots in range(3):
            if base * (2 - F(1, 2 ** dots)) == d:
                return name, dots
    return None


def writable(d):
    """d cut into parts each of which one note (perhaps dotted) writes; tuplet values stay whole."""
    pieces = []
    while d > 0:
        if type_of(d):
            pieces.append(d); break
        best = max((b * (2 - F(1, 2 ** k)) for b, _ in TYPES for k in range(3)
                    if b * (2 - F(1, 2 ** k)) <= d), default=None)
        if best is None or (d / best).denominator != 1 and best.denominator < d.denominator and d.denominator % 3 == 0:
            pieces.append(d); break
        pieces.append(best); d -= best
    return pieces


COLUMNS = ['Sira', 'Kod', 'Nota53', 'Koma53', 'Pay', 'Payda', 'Ms', 'Offset']


def read_rows(path):
    """The rows' 8 columns, from the collection's own tab-separated txt (a header row names its columns) or
    from a copy of just those 8 columns, space-separated."""
    lines = [ln.rstrip('\r\n') for ln in open(path, encoding='utf-8-sig')]
    lines = [ln for ln in lines if ln.strip() and not ln.startswith('#')]
    if lines and lines[0].startswith('Sira\t'):
        head = lines[0].split('\t')
        at = [head.index(c) for c in COLUMNS]
        return [[(f[i].strip() if i < len(f) else '') or '_' for i in at] for f in (ln.split('\t') for ln in lines[1:])]
    return [ln.split() for ln in lines]


def measures(path):
    """[{'time': (beats, type) or None, 'items': [...]}], items ('tempo', bpm) ('grace', pitch)
    ('note', dur, pitch or None, tie_stop, tie_start)."""
    rows = read_rows(path)
    events, first_time = [], None
    for sira, kod, nota, koma, pay, payda, ms, off in rows:
        if kod == '51':
            # a free-rhythm section (Pay 0) keeps the bars it has: bars change no time
            if payda not in ('0', '_') and pay not in ('0', '_'):
                events.append(('time', (int(pay), int(payda))))
                first_time = first_time or (int(pay), int(payda))
            continue
        if kod.isdigit() and int(kod) >= 50:
            continue
        dur = F(int(pay), int(payda)) if payda not in ('0', '_') else F(0)
        p = None if nota == 'Es' or koma == '-1' else pitch(nota, koma)
        if dur == 0:
            if p is not None and kod == '8':
                events.append(('grace', p))
            continue
        if first_time is None:  # older scores have no usul row: the usul's name or the offsets tell the measure
            parts = pathlib.Path(path).stem.split('--')
            beats = USUL.get(parts[2]) if len(parts) > 2 else None
            try:
                measure = (dur / F(off).limit_denominator(100000)).limit_denominator(64)
            except (ValueError, ZeroDivisionError):  # no offsets either: bars change no time, any measure will do
                measure = F(*beats) if beats else F(1)
            if not (beats and F(*beats) == measure):
                scale = max(1, 4 // measure.denominator)
                beats = (measure.numerator * scale, measure.denominator * scale)
            first_time = beats
            events.insert(0, ('time', beats))
        bpm = 240000.0 * float(dur) / int(ms) if ms not in ('0', '_') and int(ms) > 0 else None
        events.append(('note', dur, p, bpm))

    out, cur, length, filled, tempo, graces, pending = [], None, None, F(0), None, [], None
    for e in events:
        if e[0] == 'time':
            if length is None or F(*e[1]) != length:
                length = F(*e[1]); pending = e[1]
                if cur is not None and filled:
                    cur = None  # a change inside a measure closes it where it stands
            continue
        if e[0] == 'grace':
            graces.append(e[1]); continue
        _, dur, p, bpm = e
        if bpm is not None and (tempo is None or abs(bpm - tempo) > 0.03 * tempo):
            new_tempo = round(bpm)
        else:
            new_tempo = tempo
        left, first = dur, True
        while left > 0:
            if cur is None or filled >= length:
                cur = {'time': pending, 'items': []}; out.append(cur); pending = None; filled = F(0)
            if first and new_tempo != tempo:
                cur['items'].append(('tempo', new_tempo)); tempo = new_tempo
            if first:
                cur['items'] += [('grace', g) for g in graces]; graces = []
            part = min(left, length - filled)
            pieces = writable(part)
            for i, piece in enumerate(pieces):
                last = i == len(pieces) - 1 and left == part
                cur['items'].append(('note', piece, p, p is not None and not first, p is not None and not last))
                first = False
            left -= part; filled += part
    return out


# MusicXML: the Turkish signs by their MusicXML names, with the alter MusicXML gives them
SIGNS = [(-8, 'double-slash-flat', None), (-5, 'flat', '-1'), (-4, 'slash-flat', None), (-1, 'quarter-flat', '-0.5'),
         (1, 'quarter-sharp', '0.5'), (4, 'sharp', '1'), (5, 'slash-quarter-sharp', None), (8, 'slash-sharp', None)]


def sign(komas):
    same_way = [s for s in SIGNS if (s[0] < 0) == (komas < 0)]
    return min(same_way, key=lambda s: (abs(s[0] - komas), -abs(s[0])))


def musicxml(path):
    ms = measures(path)
    div = 4
    for m in ms:
        for it in m['items']:
            if it[0] == 'note':
                div = math.lcm(div, (it[1] * 4).denominator)
    w = ["<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n"
         '<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.0 Partwise//EN" '
         '"http://www.musicxml.org/dtds/partwise.dtd">\n<score-partwise version="3.0">\n'
         f'  <work>\n    <work-title>{pathlib.Path(path).stem}</work-title>\n  </work>\n'
         '  <part-list>\n    <score-part id="P1">\n      <part-name>Music</part-name>\n    </score-part>\n'
         '  </part-list>\n  <part id="P1">\n']
    for n, m in enumerate(ms, 1):
        w.append(f'    <measure number="{n}">\n')
        if n == 1 or m['time']:
            w.append('      <attributes>\n' + (f'        <divisions>{div}</divisions>\n' if n == 1 else '') +
                     f'        <time>\n          <beats>{m["time"][0]}</beats>\n'
                     f'          <beat-type>{m["time"][1]}</beat-type>\n        </time>\n      </attributes>\n')
        for it in m['items']:
            if it[0] == 'tempo':
                w.append('      <direction placement="above">\n        <direction-type>\n          <metronome>\n'
                         f'            <beat-unit>quarter</beat-unit>\n            <per-minute>{it[1]}</per-minute>\n'
                         f'          </metronome>\n        </direction-type>\n        <sound tempo="{it[1]}"/>\n'
                         '      </direction>\n')
                continue
            grace = it[0] == 'grace'
            d, p, stop, start = (0, it[1], False, False) if grace else it[1:]
            s = '      <note>\n' + ('        <grace/>\n' if grace else '')
            acc = None
            if p:
                acc = sign(p[2]) if p[2] else None
                s += f'        <pitch>\n          <step>{p[0]}</step>\n'
                if acc and acc[2]:
                    s += f'          <alter>{acc[2]}</alter>\n'
                s += f'          <octave>{p[1]}</octave>\n        </pitch>\n'
            else:
                s += '        <rest/>\n'
            if not grace:
                s += f'        <duration>{int(d * 4 * div)}</duration>\n'
            s += '        <tie type="stop"/>\n' * stop + '        <tie type="start"/>\n' * start
            t = ('16th', 0) if grace else type_of(d)
            if t is None:  # a tuplet's note: the nearest plain type, the time modification says the rest
                base = max((b for b, _ in TYPES if b <= d * 2), default=TYPES[-1][0])
                ratio = (base / d)
                t = (dict(TYPES)[base], 0)
                s += f'        <type>{t[0]}</type>\n'
                s += (f'        <time-modification>\n          <actual-notes>{ratio.numerator}</actual-notes>\n'
                      f'          <normal-notes>{ratio.denominator}</normal-notes>\n        </time-modification>\n')
            else:
                s += f'        <type>{t[0]}</type>\n' + '        <dot/>\n' * t[1]
            if acc:
                s += f'        <accidental>{acc[1]}</accidental>\n'
            if stop or start:
                s += ('        <notations>\n' + '          <tied type="stop"/>\n' * stop +
                      '          <tied type="start"/>\n' * start + '        </notations>\n')
            w.append(s + '      </note>\n')
        w.append('    </measure>\n')
    w.append('  </part>\n</score-partwise>\n')
    return ''.join(w)


def abc(path):
    ms = measures(path)
    first = ms[0]['time']
    w = [f'X:1\nT:{pathlib.Path(path).stem}\nM:{first[0]}/{first[1]}\nL:1/4\nK:C\n']

    def note(p):
        if p is None:
            return 'z'
        step, octave, komas = p
        acc = '='
        if komas:
            semis = F(komas * 12, 53)
            acc = ('^' if semis > 0 else '_') + f'{abs(semis.numerator)}/{semis.denominator}'
        name = step if octave <= 4 else step.lower()
        name += ',' * max(0, 4 - octave) + "'" * max(0, octave - 5)
        return acc + name

    def power_of_two(n):
        return n & (n - 1) == 0

    def length(d):
        """The length of a note of d whole notes, in quarters; a length ABC cannot write (its denominators are
        powers of two) becomes a tuplet of one note: (p:q:1 plays it at q/p of the written length."""
        q, tuplet = d * 4, ''
        if not power_of_two(q.denominator):
            for p in (3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15):
                k = 1 << (p.bit_length() - 1)  # the power of two below p
                if power_of_two((q * F(p, k)).denominator):
                    q, tuplet = q * F(p, k), f'({p}:{k}:1'
                    break
        text = '' if q == 1 else (f'{q.numerator}' if q.denominator == 1 else f'{q.numerator}/{q.denominator}')
        return tuplet, text

    line = []
    for n, m in enumerate(ms):
        bar = []
        if m['time'] and n > 0:
            bar.append(f'[M:{m["time"][0]}/{m["time"][1]}]')
        graces = []
        for it in m['items']:
            if it[0] == 'tempo':
                bar.append(f'[Q:1/4={it[1]}]'); continue
            if it[0] == 'grace':
                graces.append(note(it[1])); continue
            _, d, p, stop, start = it
            g = '{' + ''.join(graces) + '}' if graces else ''
            graces = []
            tuplet, text = length(d)
            bar.append(g + tuplet + note(p) + text + ('-' if start else ''))
        line.append(' '.join(bar) + ' |')
        if len(line) == 4:
            w.append(' '.join(line) + '\n'); line = []
    if line:
        w.append(' '.join(line) + '\n')
    return ''.join(w)


if __name__ == '__main__':
    if len(sys.argv) < 4 or sys.argv[1] not in ('--musicxml', '--abc'):
        raise SystemExit('usage: symbtr_convert.py --musicxml|--abc OUTDIR FILE.txt...')
    kind, outdir = sys.argv[1], pathlib.Path(sys.argv[2]); outdir.mkdir(parents=True, exist_ok=True)
    bad = 0
    for src in sys.argv[3:]:
        try:
            if kind == '--musicxml':
                import xml.dom.minidom
                text = musicxml(src); xml.dom.minidom.parseString(text.encode()); ext = '.musicxml'
            else:
                text = abc(src); ext = '.abc'
            (outdir / (pathlib.Path(src).stem + ext)).write_text(text, encoding='utf-8')
        except Exception as ex:  # report it and go on with the other tunes
            print(f'{src}: {type(ex).__name__}: {ex}', file=sys.stderr); bad += 1
    sys.exit(1 if bad else 0)
