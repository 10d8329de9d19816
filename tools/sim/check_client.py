#!/usr/bin/env python3
"""Minimal serial client for a VKD instrument (or vkdsim): reads PV, writes SP and reads it
back, checking every reply by the protocol rules (text form, checksum, address, request bit,
parameter hash). Written apart from both the simulator and the configurators' link code.
Exit code 0 when every check passes, 1 otherwise, 2 for bad arguments."""

import argparse
import os
import select
import struct
import sys
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pyproto'))
from vkd_protocol import ERROR_HASH, encode_text as encode, frame_crc, name_hash  # noqa: E402

BAUDS = {2400: termios.B2400, 4800: termios.B4800, 9600: termios.B9600,
         19200: termios.B19200, 38400: termios.B38400, 57600: termios.B57600,
         115200: termios.B115200}
SENTINELS = {0xF0, 0xF7, 0xFD, 0xFE}


class CheckFailed(Exception):
    pass


def address_bytes(address, bits):
    if bits == 11:
        return (address >> 3) & 0xFF, (address & 7) << 5
    return address & 0xFF, 0


def build(address, bits, read, name, data=b''):
    byte0, flag_bits = address_bytes(address, bits)
    head = bytes([byte0, flag_bits | (0x10 if read else 0) | len(data)])
    frame = head + struct.pack('>H', name_hash(name)) + data
    return encode(frame + struct.pack('>H', frame_crc(frame)))


def float24(value):
    return struct.pack('>f', value)[:3]


def unfloat24(data):
    return struct.unpack('>f', bytes(data[:3]) + b'\0')[0]


class Line:
    def __init__(self, path, baud, timeout):
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        attrs = termios.tcgetattr(self.fd)
        attrs[0] = 0                                  # iflag
        attrs[1] = 0                                  # oflag
        attrs[2] = termios.CS8 | termios.CREAD | termios.CLOCAL
        attrs[3] = 0                                  # lflag: raw
        attrs[4] = attrs[5] = BAUDS[baud]
        termios.tcsetattr(self.fd, termios.TCSANOW, attrs)
        termios.tcflush(self.fd, termios.TCIOFLUSH)
        self.timeout = timeout

    def close(self):
        os.close(self.fd)

    def exchange(self, text):
        os.write(self.fd, text)
        reply = b''
        deadline = time.monotonic() + self.timeout
        while not reply.endswith(b'\r') and len(reply) < 64:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise CheckFailed('no reply to %r (got %r)' % (text, reply))
            reply += os.read(self.fd, 64)
        return reply


def decode(reply, address, bits, name):
    """Checks a reply text by the protocol rules; returns (hash, data)."""
    if len(reply) < 14 or reply[:1] != b'#' or reply[-1:] != b'\r' or len(reply) % 2:
        raise CheckFailed('malformed reply text %r' % reply)
    letters = reply[1:-1]
    if any(c < 0x47 or c > 0x56 for c in letters):
        raise CheckFailed('letter outside G..V in %r' % reply)
    frame = bytes(((letters[i] - 0x47) << 4) | (letters[i + 1] - 0x47)
                  for i in range(0, len(letters), 2))
    n = frame[1] & 0x0F
    if len(frame) != 6 + n:
        raise CheckFailed('length nibble %d does not match %r' % (n, reply))
    if struct.unpack('>H', frame[-2:])[0] != frame_crc(frame[:-2]):
        raise CheckFailed('checksum error in %r' % reply)
    byte0, flag_bits = address_bytes(address, bits)
    if frame[0] != byte0 or (frame[1] & 0xF0) != flag_bits:
        raise CheckFailed('address error in %r (request bit or address bits)' % reply)
    reply_hash = struct.unpack('>H', frame[2:4])[0]
    data = frame[4:-2]
    if reply_hash == ERROR_HASH:
        raise CheckFailed('instrument error %d for %s' % (data[0], name))
    if reply_hash != name_hash(name):
        raise CheckFailed('reply names hash %04X, expected %s' % (reply_hash, name))
    return data


def run(args):
    line = Line(args.link, args.baud, args.timeout)
    try:
        data = decode(line.exchange(build(args.address, args.addr_bits, True, 'PV')),
                      args.address, args.addr_bits, 'PV')
        if len(data) != 3:
            raise CheckFailed('PV reply with %d data bytes' % len(data))
        pv = 'sentinel %02X' % data[0] if data[0] in SENTINELS else '%g' % unfloat24(data)
        print('PV = %s' % pv)

        original = decode(line.exchange(build(args.address, args.addr_bits, True, 'SP')),
                          args.address, args.addr_bits, 'SP')
        for value in (args.sp, unfloat24(original)):
            echo = decode(line.exchange(build(args.address, args.addr_bits, False, 'SP',
                                              float24(value))),
                          args.address, args.addr_bits, 'SP')
            back = decode(line.exchange(build(args.address, args.addr_bits, True, 'SP')),
                          args.address, args.addr_bits, 'SP')
            if echo != float24(value) or back != float24(value):
                raise CheckFailed('SP %g written, echo %s, read back %s'
                                  % (value, echo.hex(), back.hex()))
            print('SP = %g written and read back' % value)
    finally:
        line.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('link', help='serial device or vkdsim --link path')
    parser.add_argument('--address', type=int, default=1)
    parser.add_argument('--addr-bits', type=int, choices=(8, 11), default=8)
    parser.add_argument('--baud', type=int, choices=sorted(BAUDS), default=9600)
    parser.add_argument('--sp', type=float, default=42.5, help='setpoint to write')
    parser.add_argument('--timeout', type=float, default=2.0, help='seconds per reply')
    args = parser.parse_args()
    try:
        run(args)
    except (CheckFailed, OSError) as error:
        print('check_client: FAILED: %s' % error, file=sys.stderr)
        return 1
    print('check_client: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
