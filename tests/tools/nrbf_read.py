#!/usr/bin/env python3
"""Reads the root string of a .NET Remoting Binary Format stream.

Written from the record layout alone, to check the game's writer from outside.
Understands the serialization header, BinaryObjectString and MessageEnd records;
anything after MessageEnd is ignored.

Prints the root string as a JSON string literal with every non-ASCII character
escaped, so each \\uXXXX is one UTF-16 code unit (lone surrogates included, thanks
to 'surrogatepass'). With --hex, prints the string's raw UTF-8 bytes in hex instead.
Exits with status 1 and a message on standard error when the stream is malformed.
"""
import json
import struct
import sys


class Malformed(Exception):
    pass


def read_stream(data):
    pos = 0

    def take(n, what):
        nonlocal pos
        if pos + n > len(data):
            raise Malformed("truncated in %s at offset %d" % (what, pos))
        chunk = data[pos:pos + n]
        pos += n
        return chunk

    def int32(what):
        return struct.unpack("<i", take(4, what))[0]

    def length_prefix():
        value = 0
        for i in range(5):
            b = take(1, "length prefix")[0]
            value |= (b & 0x7F) << (7 * i)
            if not b & 0x80:
                if value > 0x7FFFFFFF:
                    raise Malformed("length prefix above int32")
                return value
        raise Malformed("length prefix longer than 5 bytes")

    if take(1, "header")[0] != 0x00:
        raise Malformed("first record is not a SerializationHeaderRecord")
    root_id = int32("header")
    int32("header")  # header id
    major = int32("header")
    minor = int32("header")
    if (major, minor) != (1, 0):
        raise Malformed("version %d.%d" % (major, minor))

    strings = {}
    while True:
        record = take(1, "record type")[0]
        if record == 0x0B:
            break
        if record != 0x06:
            raise Malformed("unexpected record type 0x%02X" % record)
        object_id = int32("BinaryObjectString")
        length = length_prefix()
        strings[object_id] = take(length, "string value")

    if root_id not in strings:
        raise Malformed("no string with the root id %d" % root_id)
    return strings[root_id]


def main(argv):
    args = [a for a in argv[1:] if a != "--hex"]
    if len(args) != 1:
        sys.stderr.write("usage: nrbf_read.py [--hex] FILE\n")
        return 2
    try:
        with open(args[0], "rb") as f:
            data = f.read()
    except OSError as e:
        sys.stderr.write("cannot read %s: %s\n" % (args[0], e.strerror))
        return 1
    try:
        raw = read_stream(data)
    except Malformed as e:
        sys.stderr.write("malformed stream: %s\n" % e)
        return 1
    if "--hex" in argv[1:]:
        print(raw.hex())
    else:
        print(json.dumps(raw.decode("utf-8", "surrogatepass"), ensure_ascii=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
