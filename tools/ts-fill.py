#!/usr/bin/env python3
"""Fills the English translation file from tables, and merges translations.

  ts-fill.py todo  FILE.ts [CONTEXT...]   unfinished messages as TSV: context, source, (empty) translation
  ts-fill.py fill  FILE.ts TABLE.tsv      sets each (context, source) of the table to its translation
  ts-fill.py merge FILE.ts OTHER.ts...    takes finished translations of the others for unfinished messages

Sources and translations in the TSV escape newline, carriage return, tab and backslash as \\n, \\r, \\t
and \\\\ (lupdate writes a carriage return as <byte value="xd"/> inside the text).
Run `cmake --build build --target sevrinto_lupdate` afterwards: it writes the file in lupdate's own form.
"""
import sys
import xml.etree.ElementTree as ET


def esc(s):
    return s.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n').replace('\r', '\\r')


def unesc(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == '\\' and i + 1 < len(s):
            out.append({'n': '\n', 'r': '\r', 't': '\t', '\\': '\\'}.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return ''.join(out)


def messages(tree):
    for ctx in tree.getroot().iter('context'):
        name = ctx.findtext('name')
        for m in ctx.iter('message'):
            yield name, m


def text_of(e):
    """The element's text with its <byte value="xd"/> characters."""
    if e is None:
        return ''
    out = e.text or ''
    for c in e:
        if c.tag == 'byte':
            v = c.get('value', '')
            out += chr(int(v[1:], 16) if v.startswith('x') else int(v))
        out += c.tail or ''
    return out


def source(m):
    return text_of(m.find('source'))


def finished(m):
    t = m.find('translation')
    return t is not None and t.get('type') is None and text_of(t) != ''


def set_translation(m, text):
    t = m.find('translation')
    if t is None:
        t = ET.SubElement(m, 'translation')
    t.attrib.pop('type', None)
    for c in list(t):
        t.remove(c)
    # A carriage return as lupdate writes it: XML would read a bare one as a newline.
    pieces = text.split('\r')
    t.text = pieces[0]
    for piece in pieces[1:]:
        ET.SubElement(t, 'byte', value='xd').tail = piece


def write(tree, path):
    body = ET.tostring(tree.getroot(), encoding='unicode')
    with open(path, 'w', encoding='utf-8') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + '\n')


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    cmd, path = argv[1], argv[2]
    tree = ET.parse(path)
    if cmd == 'todo':
        prefixes = argv[3:]
        for ctx, m in messages(tree):
            if not finished(m) and (not prefixes or any(ctx.startswith(p) for p in prefixes)):
                print(f'{ctx}\t{esc(source(m))}\t')
    elif cmd == 'fill':
        table = {}
        with open(argv[3], encoding='utf-8') as f:
            for line in f:
                line = line.rstrip('\n')
                if not line or line.startswith('#'):
                    continue
                parts = line.split('\t')
                if len(parts) != 3 or not parts[2]:
                    sys.exit(f'not context<TAB>source<TAB>translation: {line!r}')
                table[(parts[0], unesc(parts[1]))] = unesc(parts[2])
        used = set()
        for ctx, m in messages(tree):
            key = (ctx, source(m))
            if key in table:
                set_translation(m, table[key])
                used.add(key)
        for key in table.keys() - used:
            print(f'not in the file: {key[0]}: {key[1]!r}', file=sys.stderr)
        write(tree, path)
    elif cmd == 'merge':
        known = {}
        for other in argv[3:]:
            for ctx, m in messages(ET.parse(other)):
                if finished(m):
                    known[(ctx, source(m))] = text_of(m.find('translation'))
        for ctx, m in messages(tree):
            key = (ctx, source(m))
            if not finished(m) and key in known:
                set_translation(m, known[key])
        write(tree, path)
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
