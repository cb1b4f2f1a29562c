#!/bin/bash
# Makes, from SymbTr text scores, the files notation programs write and opens each kind with the import benchmark:
#   xml      MusicXML as Turkish scores are written in it (symbtr_convert.py)
#   ms-xml   that score read and written again by MuseScore 3
#   ms-mid   MuseScore 3's MIDI of it (MuseScore 3 writes no microtones: koma signs sound as their plain notes)
#   ly-mid   LilyPond's MIDI of it, through musicxml2ly (quarter tones as pitch bends)
#   abc-mid  abc2midi's MIDI of the same tune in ABC, every koma exact (pitch bends)
# Needs python3, musescore3, lilypond and abcmidi (Debian's packages).
# usage: measure.sh BENCH TXT_FOLDER OUT_FOLDER
set -u
if [ $# -ne 3 ]; then echo "usage: measure.sh BENCH TXT_FOLDER OUT_FOLDER" >&2; exit 2; fi
BENCH=$(realpath "$1"); TXT=$2; OUT=$3
HERE=$(dirname "$(realpath "$0")")
rm -rf "$OUT"; mkdir -p "$OUT"/{xml,abc,abc-mid,ms-xml,ms-mid,ly,ly-mid}
OUT=$(realpath "$OUT")
python3 "$HERE/symbtr_convert.py" --musicxml "$OUT/xml" "$TXT"/*.txt
python3 "$HERE/symbtr_convert.py" --abc "$OUT/abc" "$TXT"/*.txt
for a in "$OUT"/abc/*.abc; do
  n=$(basename "$a" .abc)
  abc2midi "$a" -o "$OUT/abc-mid/$n.mid" > "$OUT/abc/$n.log" 2>&1 || echo "abc2midi failed: $n"
done
for x in "$OUT"/xml/*.musicxml; do
  n=$(basename "$x" .musicxml)
  QT_QPA_PLATFORM=offscreen timeout 120 mscore3 -o "$OUT/ms-mid/$n.mid" "$x" > "$OUT/ms-mid/$n.log" 2>&1 || echo "mscore3 midi failed: $n"
  QT_QPA_PLATFORM=offscreen timeout 120 mscore3 -o "$OUT/ms-xml/$n.musicxml" "$x" > "$OUT/ms-xml/$n.log" 2>&1 || echo "mscore3 xml failed: $n"
  # LilyPond: the score with a MIDI block in place of the printed layout
  ( cd "$OUT/ly" && musicxml2ly -o "$n.ly" "$x" > "$n.log" 2>&1 &&
    sed -i 's/\\layout {}/\\midi {}/' "$n.ly" &&
    timeout 120 lilypond -o "$n" "$n.ly" >> "$n.log" 2>&1 && mv "$n.midi" "../ly-mid/$n.mid" ) || echo "lilypond failed: $n"
done
for k in xml ms-xml ms-mid ly-mid abc-mid; do
  echo "=== $k"
  QT_QPA_PLATFORM=offscreen "$BENCH" "$OUT/$k" > "$OUT/$k.bench.txt" 2>&1
  tail -1 "$OUT/$k.bench.txt"
done
