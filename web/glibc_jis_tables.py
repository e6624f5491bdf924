#!/usr/bin/env python3
"""Writes the page's tables of glibc's EUC-JP and CP932 conversions of the
byte sequences that JIS fonts are read through, as C++ arrays of
{sequence, character} pairs in the sequences' order: the page has
no glibc, and its JIS fonts must map as the native command's do.

Each sequence is converted alone by glibc's own iconv, as the command does,
and kept when it gives exactly one character.
Usage: glibc_jis_tables.py OUTPUT
"""
import ctypes
import sys

libc = ctypes.CDLL(None, use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)] * 2


def converter(charset):
    descriptor = libc.iconv_open(b"UTF-32LE", charset)
    if descriptor in (None, ctypes.c_void_p(-1).value):
        sys.exit(f"glibc has no iconv for {charset.decode()}")

    def convert(sequence):
        out = ctypes.create_string_buffer(8)
        in_pointer = ctypes.c_char_p(sequence)
        out_pointer = ctypes.c_char_p(ctypes.addressof(out))
        in_left = ctypes.c_size_t(len(sequence))
        out_left = ctypes.c_size_t(8)
        libc.iconv(descriptor, None, None, None, None)
        done = libc.iconv(descriptor, ctypes.byref(in_pointer), ctypes.byref(in_left),
                          ctypes.byref(out_pointer), ctypes.byref(out_left))
        if done == ctypes.c_size_t(-1).value or in_left.value != 0 or out_left.value != 4:
            return 0
        return int.from_bytes(out.raw[:4], "little")

    return convert


def shift_jis(row, cell):
    lead = ((row + 1) >> 1) + (0x70 if row <= 0x5E else 0xB0)
    trail = cell + ((0x20 if cell >= 0x60 else 0x1F) if row & 1 else 0x7E)
    return bytes([lead, trail])


jis = [(row, cell) for row in range(0x21, 0x7F) for cell in range(0x21, 0x7F)]
euc_sequences = ([bytes([code]) for code in range(0x80)] + [bytes([0x8E, code]) for code in range(0xA1, 0xE0)] +
                 [bytes([row | 0x80, cell | 0x80]) for row, cell in jis])
tables = {"EucJp": (converter(b"EUC-JP"), euc_sequences),
          "Cp932": (converter(b"CP932"), [shift_jis(row, cell) for row, cell in jis])}

lines = ["// Written by web/glibc_jis_tables.py from this machine's glibc.", "#pragma once",
         "#include <cstdint>", ""]
for name, (convert, sequences) in tables.items():
    entries = sorted((int.from_bytes(sequence, "big"), convert(sequence)) for sequence in sequences)
    entries = [(key, value) for key, value in entries if value]
    if any(key > 0xFFFF or value > 0xFFFF for key, value in entries):
        sys.exit(f"{name}: a sequence or character past 16 bits")
    entries = [f"{{0x{key:X}, 0x{value:X}}}" for key, value in entries]
    lines.append(f"inline constexpr std::uint16_t {name}Table[][2] = {{")
    lines += [", ".join(entries[i:i + 6]) + "," for i in range(0, len(entries), 6)]
    lines += ["};", ""]
with open(sys.argv[1], "w", encoding="ascii") as output:
    output.write("\n".join(lines))
