#!/usr/bin/env python3
"""Every note's start, as the program opens each kind of file of the same tune, against its start as it opens the
MusicXML score: the pauses of a MIDI file made from the score must come in exact to 1 ms too.
usage: compare_onsets.py SEVRINTO OUT_FOLDER (the folder measure.sh made)"""
import os, subprocess, sys, tempfile, pathlib

def onsets(sevrinto, path):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, 'o.znl')
        r = subprocess.run([sevrinto, '--export', str(path), out], capture_output=True,
                           env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
        if r.returncode != 0:
            return None
        t, on = 0, []
        for line in open(out, encoding='latin-1'):
            line = line.strip()
            if '=' in line:
                t += int(line.split('=', 1)[1]); on.append(t)
        return on

sevrinto, root = sys.argv[1], pathlib.Path(sys.argv[2])
kinds = {'ms-xml': '.musicxml', 'ms-mid': '.mid', 'ly-mid': '.mid', 'abc-mid': '.mid'}
for kind, ext in kinds.items():
    same = exact = 0; worst = 0; counts = []
    tunes = sorted((root / 'xml').glob('*.musicxml'))
    for score in tunes:
        other = root / kind / (score.stem + ext)
        a, b = onsets(sevrinto, score), onsets(sevrinto, other) if other.exists() else None
        if a is None or b is None:
            counts.append(f'{score.stem}: not read'); continue
        if len(a) != len(b):
            counts.append(f'{score.stem}: {len(b)} notes against {len(a)}'); continue
        same += 1
        d = max((abs(x - y) for x, y in zip(a, b)), default=0)
        worst = max(worst, d); exact += d <= 1
        if d > 1:
            first = next(i for i, (x, y) in enumerate(zip(a, b)) if abs(x - y) > 1)
            counts.append(f'{score.stem}: note {first + 1} starts {b[first] - a[first]:+d} ms off, at most {d} ms')
    print(f'{kind}: {len(tunes)} tunes; same notes as the score in {same}; every start within 1 ms in {exact}; '
          f'largest difference {worst} ms')
    for c in counts:
        print('   ', c)
