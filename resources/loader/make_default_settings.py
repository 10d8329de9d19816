#!/usr/bin/env python3
"""Writes VKD7xx.cf_, the loader's default settings file (resource RCDATA 261): a configuration
file of 11 396 bytes whose header selects COM1 at 115 200 baud through the QL5 converter,
8-bit address 0 and the VKD742 V02 row, followed by 202 empty records numbered 0..201."""
import struct
import sys
from pathlib import Path

HEADER = [
    1, 115200, 0, 8, 0,   # port, baud rate, parity, data bits, stop-bit code
    1, 0, 0,              # converter QL5, 8-bit address, address 0
    6,                    # instrument type: VKD742 V02.0020...26
    0, 115200, 0,         # pending address, baud rate, address length
    1, 0, 0, 0,           # hand-over connected, output subtype, automatic, emergency mode
    0, 0, 32000, 1,       # further words
    742020020,            # signature
]
RECORD_COUNT = 202
RECORD_SIZE = 56


def image() -> bytes:
    data = struct.pack('<21I', *HEADER)
    for index in range(RECORD_COUNT):
        data += struct.pack('<II', 0, index) + bytes(RECORD_SIZE - 8)
    assert len(data) == 11396
    return data


if __name__ == '__main__':
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name('VKD7xx.cf_')
    out.write_bytes(image())
