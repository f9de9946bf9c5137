#!/usr/bin/env python3
"""Writes keystore/asn1/big5_tables.cpp, the UCS-2 to Big5 tables of UcsToBig5, from Python's cp950
codec (the code page 950 mapping).

CJK table, U+4E00 to U+9FFF: the cp950 code of each character cp950 maps, except U+5344 (81 8F)
and U+5F5D (E3 94); U+9FA6 to U+9FFF, the block's late additions, hold F9 FE; every other
character gets a code of its own, in code point order, from the codes cp950 leaves free (lead
0x81 to 0xA0 with any trail, then trails 0x80 to 0xA0 under every lead).

Symbol table: cp950's round-trip signs of rows A1 to A3 and F9, less seven punctuation codes that
carry a variant form here; heavy box-drawing forms on the F9 codes whose characters cp950 encodes
in row A2; the control pictures at A3C0; the ETEN layout of rows C6 and C7 (circled and
parenthesised numbers, small Roman numerals, kana with their marks) and the remaining heavy box
forms after it.

  make_big5_tables.py [--check FILE]   write the table (or compare FILE with it) and check counts
"""
import sys

def enc(ch):
    try:
        return ch.encode('cp950')
    except UnicodeEncodeError:
        return None

def dec(code):
    try:
        return code.decode('cp950')
    except UnicodeDecodeError:
        return None

def code_bytes(c):
    return bytes([c >> 8, c & 0xFF])

# ---- symbols
def symbol_table():
    entries = []  # (code int, char code point)
    punct = {0xA156: 0x2012, 0xA15A: 0x2015, 0xA240: 0x2216, 0xA1C3: 0x203E,
             0xA1C4: 0x2017, 0xA14C: 0xFE19, 0xA1E3: 0x301C}
    agree = []
    box = []
    for lead in (0xA1, 0xA2, 0xA3, 0xF9):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            code = (lead << 8) | trail
            ch = dec(code_bytes(code))
            if ch is None or 0x4E00 <= ord(ch) <= 0x9FFF:
                continue
            if code in punct:
                continue
            if enc(ch) == code_bytes(code):
                agree.append((code, ord(ch)))
            else:
                box.append(code)  # cp950 encodes its character in row A2
    heavy = [0x2501, 0x2503, 0x250F, 0x2513, 0x2517, 0x251B, 0x2523, 0x252B, 0x2533, 0x253B, 0x254B, 0x2505]
    entries += list(zip(box, heavy))  # heavy box forms on the F9 codes of those characters
    entries += agree
    entries += sorted(punct.items())
    entries += [(0xA3C0 + i, 0x2400 + i) for i in range(32)] + [(0xA3E0, 0x2421)]
    eten = []
    eten += [0x2460 + i for i in range(10)]   # circled 1-10
    eten += [0x2474 + i for i in range(10)]   # parenthesised 1-10
    eten += [0x2170 + i for i in range(10)]   # small Roman numerals
    eten += [0x309D, 0x309E, 0x30FD, 0x30FE]  # kana iteration marks
    eten += list(range(0x3041, 0x3094))       # hiragana
    eten += list(range(0x30A1, 0x30F7))       # katakana
    eten += heavy[len(box):]                  # the other heavy box forms
    codes = [(0xC6 << 8) | t for t in range(0xA1, 0xFF)]
    codes += [(0xC7 << 8) | t for t in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF))]
    entries += list(zip(codes, eten))
    return entries

def check_symbols(entries):
    assert len(entries) == 671, len(entries)
    assert len({c for c, _ in entries}) == 671, 'duplicate code'
    chars = [u for _, u in entries]
    assert len(set(chars)) == 671, 'duplicate character %s' % [hex(u) for u in chars if chars.count(u) > 1]
    agree = [e for e in entries if enc(chr(e[1])) == code_bytes(e[0])]
    assert len(agree) == 416, len(agree)
    for c, u in entries:
        if (c, u) not in agree:
            assert c >> 8 in (0xA1, 0xA2, 0xA3, 0xC6, 0xC7, 0xF9), hex(c)
    assert min(u for _, u in entries) == 0xA7 and max(u for _, u in entries) == 0xFFE5

# ---- CJK
def cjk_table(symbol_codes):
    table = {}
    unmapped = []
    for cp in range(0x4E00, 0xA000):
        b = enc(chr(cp))
        if b is not None and len(b) == 2:
            table[cp] = (b[0] << 8) | b[1]
        else:
            unmapped.append(cp)
    assert len(table) == 13068 and len(unmapped) == 7924
    table[0x5344] = 0x818F
    table[0x5F5D] = 0xE394
    late = [cp for cp in unmapped if cp >= 0x9FA6]
    assert len(late) == 90
    for cp in late:
        table[cp] = 0xF9FE
    taken = set(table.values()) | set(symbol_codes)
    free = []
    for lead in range(0x81, 0xA1):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFF)):
            free.append((lead << 8) | trail)
    for lead in range(0xA1, 0xFF):
        for trail in range(0x80, 0xA1):
            free.append((lead << 8) | trail)
    free = [c for c in free if c not in taken and dec(code_bytes(c)) is None]
    rest = [cp for cp in unmapped if cp < 0x9FA6]
    for cp, code in zip(rest, free):
        table[cp] = code
    assert len(table) == 20992
    return [table[cp] for cp in range(0x4E00, 0xA000)]

def check_cjk(codes):
    assert len(codes) == 20992
    assert codes.count(0xF9FE) == 90
    others = [c for c in codes if c != 0xF9FE]
    assert len(set(others)) == len(others), 'duplicate CJK code'
    for c in codes:
        assert 0x81 <= c >> 8 <= 0xFE
    assert any(0x80 <= (c & 0xFF) <= 0xA0 for c in codes)

def render(cjk, symbols):
    out = ['// Generated by tools/big5/make_big5_tables.py from the code page 950 mapping; do not edit.',
           '// The CJK and symbol tables of UcsToBig5.',
           '#include "keystore/asn1/ucs_big5.h"',
           '',
           'const uint8_t kBig5CjkTable[20992][2] = {']
    for i in range(0, len(cjk), 8):
        out.append('    ' + ' '.join('{0x%02X, 0x%02X},' % (c & 0xFF, c >> 8) for c in cjk[i:i + 8]))
    out.append('};')
    out.append('')
    out.append('const uint8_t kBig5SymbolTable[671][4] = {')
    for i in range(0, len(symbols), 4):
        out.append('    ' + ' '.join('{0x%02X, 0x%02X, 0x%02X, 0x%02X},' % (c & 0xFF, c >> 8, u & 0xFF, u >> 8)
                                     for c, u in symbols[i:i + 4]))
    out.append('};')
    return '\n'.join(out) + '\n'

def main():
    symbols = symbol_table()
    check_symbols(symbols)
    cjk = cjk_table([c for c, _ in symbols])
    check_cjk(cjk)
    text = render(cjk, symbols)
    if len(sys.argv) == 3 and sys.argv[1] == '--check':
        with open(sys.argv[2], encoding='utf-8') as f:
            if f.read() != text:
                print('table differs from its generator'); return 1
        print('tables agree with cp950 and their counts'); return 0
    path = sys.argv[1] if len(sys.argv) > 1 else 'keystore/asn1/big5_tables.cpp'
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0

if __name__ == '__main__':
    sys.exit(main())
