"""The instrument protocol's checksum, name hash and text form, for the project's Python test
tools (the standalone client and the second instrument). Written from the protocol
description, apart from the C++ simulator and the configurators' link code."""

POLY = 0x8F57
ERROR_HASH = 0x0233  # hash of "N.err"


def crc_bits(reg, value, bits):
    """Feeds the low `bits` bits of value into the register, most significant first."""
    for i in range(bits - 1, -1, -1):
        bit = (value >> i) & 1
        top = (reg >> 15) & 1
        reg = (reg << 1) & 0xFFFF
        if bit != top:
            reg ^= POLY
    return reg


def frame_crc(data):
    reg = 0
    for b in data:
        reg = crc_bits(reg, b, 8)
    return reg


def symbol_code(ch):
    if ch.isdigit():
        return ord(ch) - ord('0')
    if ch.isascii() and 'A' <= ch.upper() <= 'Z':
        return ord(ch.upper()) - ord('A') + 10
    return {'-': 36, '_': 37, '/': 38}.get(ch)


def name_hash(name):
    reg, pos = 0, 0
    for _ in range(4):
        if pos >= len(name) or name[pos] == ' ':
            code = 39  # a blank or the end pads every remaining symbol
        else:
            code = symbol_code(name[pos])
            if code is None:
                return 0
            pos += 1
        dot = 0
        if pos < len(name) and name[pos] == '.':
            dot, pos = 1, pos + 1
        reg = crc_bits(reg, code * 2 + dot, 7)
    return reg


def encode_text(frame):
    """Frame bytes -> '#', two letters 'G'..'V' per byte, CR."""
    return b'#' + bytes(c for b in frame for c in (0x47 + (b >> 4), 0x47 + (b & 15))) + b'\r'
