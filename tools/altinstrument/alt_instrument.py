#!/usr/bin/env python3
"""A second, deliberately small VKD752 instrument on a pseudo-terminal.

It shares no code with the project's simulator or with the program's link code (only the small
Python protocol helpers of tools/pyproto), so a check that passes against both instruments does
not merely agree with itself.

    alt_instrument.py --link PATH [--address N] [--set NAME[:INDEX]=VALUE]...
                      [--error NAME=CODE]... [--silent-param NAME]... [--log FILE]

Prints "ready" once PATH points at the terminal; ends cleanly on SIGTERM or SIGINT.
"""
import argparse
import os
import select
import signal
import struct
import sys
import termios

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pyproto'))
from vkd_protocol import encode_text, frame_crc, name_hash  # noqa: E402

def decode_text(text):
    """Letters between '#' and CR -> frame bytes, or None when the text is malformed."""
    if len(text) % 2 or len(text) < 12:
        return None
    if any(not 0x47 <= c <= 0x56 for c in text):
        return None
    return bytes(((text[i] - 0x47) << 4) | (text[i + 1] - 0x47) for i in range(0, len(text), 2))


def build_frame(address, flags_no_len, hash_, data):
    head = bytes([address & 0xFF, flags_no_len | len(data), hash_ >> 8, hash_ & 0xFF]) + bytes(data)
    return head + struct.pack('>H', frame_crc(head))


# ---- the VKD752 parameters ------------------------------------------------------------------

# Mnemonic -> value format (0 command, 1 byte, 2 u16, 3 Float24, 8 reversed text).
FORMATS = {
    'PV': 3, 'LuPV': 3, 'SP': 3, 'r-S': 1, 'At': 1, 'o': 3, 'in.t': 1, 'dPt': 1, 'dP': 1,
    'in.L': 3, 'in.H': 3, 'SL-L': 3, 'SL-H': 3, 'SH': 3, 'KU': 3, 'inF': 3, 'Fb': 3,
    'KPV1': 3, 'KPV2': 3, 'Sqr': 1, 'ALt': 1, 'AL-d': 3, 'AL-H': 3, 'orEU': 1, 'nOdE': 1,
    'vSP': 3, 'CntL': 1, 'HYSt': 3, 'inP2': 1, 'CALC': 1, 'P': 3, 'i': 3, 'd': 3, 'db': 3,
    'oL-L': 3, 'oL-H': 3, 'orL': 3, 'mvEr': 3, 'mvSt': 3, 'mdSt': 1, 'LBA': 2, 'LbAb': 3,
    'Addr': 2, 'A.LEn': 1, 'bPS': 1, 'rSdL': 1, 'LEn': 1, 'PrtY': 1, 'Sbit': 1, 'ver': 8,
    'dev': 8, 'APLY': 0, 'INIT': 0, 'o-Ed': 3, 'o.': 3, 'EdPt': 1, 'oAPt': 1, 'wtPt': 1,
    'kXC': 3, 'diS1': 1, 'diS2': 1, 'diS3': 1, 'diS4': 1, 'diS5': 1, 'rEt': 1, 'tdev': 1,
    'toU2': 1, 'wtv': 1, 'CLbd': 1, 'CLbS': 1, 'wXC': 1, 'V.MOt': 3, 'V.GAP': 3, 'V.rEV': 3,
    'V.db': 3, 'Pv_1': 3, 'Pv_2': 3, 'tA_1': 3, 'tA_2': 3, 'mv_1': 3, 'mv_2': 3, 'vSP_': 3,
    'Pv0': 3, 'koF': 3, 'ramP': 1, 'inF_': 3, 'Fb_': 3, 'r-L': 1, 'r.oUt': 3, 'V.tOF': 1,
    # second-block names of their own
    'An-L': 3, 'An-H': 3, 'CP': 1, 'onSt': 1, 'onEr': 1, 'E0': 2, 'E1': 2, 'E2': 2, 'E3': 2,
    'E4': 2, 'Corr': 1, 'SEt.P': 3, 'X': 3, 'Y': 3,
}
HASH_FORMAT = {name_hash(n): f for n, f in FORMATS.items()}
HASH_NAME = {name_hash(n): n for n in list(FORMATS) + ['N.err', 'Attr', 'm.s.t.r.']}
H_ERR, H_ATTR, H_MSTR = name_hash('N.err'), name_hash('Attr'), name_hash('m.s.t.r.')
H_INT = name_hash('in.t')
READ_ONLY = {name_hash(n) for n in ('dev', 'ver', 'PV', 'LuPV')}
SECOND_INPUT = {name_hash('PV'), name_hash('LuPV')}  # answered at address + 1
# The output values follow the output kind: one byte with key outputs (tdev 0), Float24 else.
OUTPUT_VALUES, H_TDEV = {name_hash('mvEr'), name_hash('mvSt')}, name_hash('tdev')
# The V02 firmware writes the family prefix in Cyrillic letters (code page 1251 bytes C2 CA C4).
IDENTITY = {name_hash('dev'): '  \xc2\xca\xc4752', name_hash('ver'): 'V02.0025'}

ERR_ROM, ERR_NO_DESCRIPTOR, ERR_SIZE = 3, 40, 49


def key_of(reference):
    """'SP' or 'SP:1' -> (hash, index); no index is index 0, input 1."""
    name, _, index = reference.partition(":")
    return name_hash(name), int(index or 0)


class Instrument:
    def __init__(self, address, values, errors, silent):
        self.address = address
        self.values = values          # (hash, index) -> value text
        self.attrs = {}               # (hash, index) -> [edit, owner]
        self.errors = errors          # hash -> error code
        self.silent = silent          # hashes never answered

    def format_of(self, hash_):
        if hash_ in OUTPUT_VALUES:
            return 1 if int(float(self.values.get((H_TDEV, 0), '0'))) == 0 else 3
        return HASH_FORMAT[hash_]

    # Value bytes of a stored text in the parameter's wire format.
    def pack(self, hash_, index):
        fmt = self.format_of(hash_)
        text = IDENTITY.get(hash_) or self.values.get((hash_, index or 0), '0')
        if fmt == 8:
            return text.ljust(8)[:8].encode('latin-1')[::-1]
        if fmt == 0:
            return b''
        number = float(text)
        if fmt == 1:
            return bytes([(int(number) + (1 if hash_ == H_INT else 0)) & 0xFF])
        if fmt == 2:
            return struct.pack('>H', int(number) & 0xFFFF)
        return struct.pack('>f', number)[:3]  # Float24: the single without its low byte

    def unpack(self, hash_, raw):
        fmt = self.format_of(hash_)
        if fmt == 1:
            return str(raw[0] - (1 if hash_ == H_INT else 0))
        if fmt == 2:
            return str(struct.unpack('>H', raw)[0])
        if fmt == 3:
            return '%g' % struct.unpack('>f', raw + b'\0')[0]
        return ''

    def answer(self, frame):
        """Reply frame for a request frame, or None to stay silent."""
        address, flags, hash_ = frame[0], frame[1], (frame[2] << 8) | frame[3]
        data, is_read = frame[4:-2], bool(flags & 0x10)
        if flags & 0xE0 or address not in (self.address & 0xFF, (self.address + 1) & 0xFF):
            return None
        second = address != self.address & 0xFF

        def error(code, refused=hash_):
            return build_frame(address, 0, H_ERR, [code, refused >> 8, refused & 0xFF])

        def reply(payload):
            return build_frame(address, 0, hash_, payload)

        if hash_ in (H_ATTR, H_MSTR):
            return self.attribute(frame, hash_, data, is_read, error, reply)
        if hash_ in self.silent:
            return None
        if hash_ in self.errors:
            return error(self.errors[hash_])
        if hash_ not in HASH_FORMAT or (second and hash_ not in SECOND_INPUT):
            return error(ERR_NO_DESCRIPTOR)
        fmt = self.format_of(hash_)
        if is_read:
            if len(data) not in (0, 2) or (second and data):
                return error(ERR_SIZE)
            index = 1 if second else (struct.unpack('>H', data)[0] if data else None)
            return reply(self.pack(hash_, index) + data)
        if hash_ in READ_ONLY:
            return error(ERR_ROM)
        if len(data) not in (fmt, fmt + 2):
            return error(ERR_SIZE)
        index = struct.unpack('>H', data[fmt:])[0] if len(data) == fmt + 2 else None
        if fmt:
            self.values[(hash_, index or 0)] = self.unpack(hash_, data[:fmt])
        return reply(data)

    def attribute(self, frame, hash_, data, is_read, error, reply):
        if len(data) < 2:
            return error(ERR_SIZE)
        param = (data[-2] << 8) | data[-1]
        if param in self.silent or hash_ in self.silent:
            return None
        if param in self.errors:
            return error(self.errors[param], param)
        if param not in HASH_FORMAT:
            return error(ERR_NO_DESCRIPTOR, param)
        if len(data) not in ((2, 4) if is_read else (3, 5)):
            return error(ERR_SIZE)
        head = data[:-2] if is_read else data[1:-2]  # the index, when the request carries one
        index = struct.unpack('>H', head)[0] if head else None
        edit_owner = self.attrs.setdefault((param, index or 0), [1, 1])
        if not is_read:
            byte = data[0]
            if hash_ == H_ATTR:
                edit_owner[0] = byte & 1
            else:
                edit_owner[:] = [byte & 1, (byte >> 1) & 1]
        byte = edit_owner[0] if hash_ == H_ATTR else edit_owner[0] + 2 * edit_owner[1]
        return reply(bytes([byte]) + head + data[-2:])


# ---- the line -------------------------------------------------------------------------------

def make_raw(fd):
    attrs = termios.tcgetattr(fd)
    attrs[0] &= ~(termios.IGNBRK | termios.BRKINT | termios.PARMRK | termios.ISTRIP | termios.INLCR
                  | termios.IGNCR | termios.ICRNL | termios.IXON)
    attrs[1] &= ~termios.OPOST
    attrs[2] = (attrs[2] & ~(termios.CSIZE | termios.PARENB)) | termios.CS8
    attrs[3] &= ~(termios.ECHO | termios.ECHONL | termios.ICANON | termios.ISIG | termios.IEXTEN)
    attrs[6][termios.VMIN], attrs[6][termios.VTIME] = 1, 0
    termios.tcsetattr(fd, termios.TCSANOW, attrs)


def serve(master, instrument, log):
    pending = b''
    while True:
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            continue
        try:
            chunk = os.read(master, 4096)
        except OSError:
            continue  # no slave open at the moment
        pending += chunk
        while b'\r' in pending:
            line, pending = pending.split(b'\r', 1)
            start = line.rfind(b'#')
            if start < 0:
                continue
            frame = decode_text(line[start + 1:])
            if frame is None or len(frame) != 6 + (frame[1] & 15):
                continue
            if frame_crc(frame[:-2]) != struct.unpack('>H', frame[-2:])[0]:
                continue
            answer = instrument.answer(frame)
            if log:
                name = HASH_NAME.get((frame[2] << 8) | frame[3], '?')
                log.write('rx %s %s tx %s\n' % (name, frame.hex(), answer.hex() if answer else '-'))
                log.flush()
            if answer is not None:
                os.write(master, encode_text(answer))


def parse_options(args):
    """--set/--error/--silent-param texts -> (values, errors, silent); exits on a bad one."""
    values, errors = {}, {}
    for option, items in (('--set', args.set), ('--error', args.error)):
        for item in items:
            name, sep, text = item.partition('=')
            try:
                key = key_of(name)
                if not sep or key[0] not in HASH_FORMAT:
                    raise ValueError
                if option == '--error':
                    errors[key[0]] = int(text)
                else:
                    if HASH_FORMAT[key[0]] in (1, 2, 3):
                        float(text)  # a bad number fails here, not at the first read
                    values[key] = text
            except ValueError:
                sys.exit('alt_instrument: bad %s %r (NAME[:INDEX]=VALUE of a known parameter)' % (option, item))
    return values, errors, {name_hash(n) for n in args.silent_param}


def main():
    parser = argparse.ArgumentParser(description='Minimal VKD752 instrument on a pseudo-terminal.')
    parser.add_argument('--link', required=True, help='path of the symlink to the terminal')
    parser.add_argument('--address', type=int, default=1)
    parser.add_argument('--set', action='append', default=[], metavar='NAME[:INDEX]=VALUE')
    parser.add_argument('--error', action='append', default=[], metavar='NAME=CODE')
    parser.add_argument('--silent-param', action='append', default=[], metavar='NAME')
    parser.add_argument('--log', help='file that gets one line per valid request and its reply')
    args = parser.parse_args()

    values, errors, silent = parse_options(args)
    instrument = Instrument(args.address, values, errors, silent)

    # SIGTERM ends through the finally below, so the link never outlives us.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.signal(signal.SIGINT, lambda *_: sys.exit(0))
    master, slave = os.openpty()
    make_raw(slave)
    slave_path = os.ttyname(slave)
    temp = args.link + '.tmp%d' % os.getpid()
    os.symlink(slave_path, temp)
    os.replace(temp, args.link)
    try:
        print('ready', flush=True)
        serve(master, instrument, open(args.log, 'a') if args.log else None)
    finally:
        try:
            if os.readlink(args.link) == slave_path:
                os.unlink(args.link)
        except OSError:
            pass


if __name__ == '__main__':
    main()
