#!/usr/bin/env python3
"""Checks a screenshot of the game's window: size, that something was drawn, and that
emoji glyphs (not only flat shapes) came out in colour. Standard library only."""
import argparse
import struct
import sys
import zlib

# Where the demo lobby's sunflower stands (reference pixels, 1280x720).
# The assistant standing in the middle of the lobby when a level opens.
DEFAULT_EMOJI_BOX = (615, 412, 665, 458)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, header, idat = 8, None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError("truncated chunk")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("unexpected PNG kind: depth %d colour %d interlace %d" % (depth, colour, interlace))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError("pixel data has the wrong length")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
            elif kind != 0:
                raise ValueError("bad row filter %d" % kind)
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def pixel(rows, channels, x, y):
    i = x * channels
    return tuple(rows[y][i:i + 3])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("png")
    parser.add_argument("--emoji-box", default=",".join(map(str, DEFAULT_EMOJI_BOX)),
                        help="x0,y0,x1,y1 of an area that shows an emoji")
    args = parser.parse_args()
    width, height, channels, rows = read_png(args.png)
    failures = []
    if (width, height) != (1280, 720):
        failures.append("size is %dx%d, expected 1280x720" % (width, height))

    counts = {}
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            c = pixel(rows, channels, x, y)
            counts[c] = counts.get(c, 0) + 1
    sampled = sum(counts.values())
    commonest = max(counts.values()) / sampled
    if len(counts) < 300:
        failures.append("only %d distinct colours: nearly blank" % len(counts))
    if commonest > 0.6:
        failures.append("one colour covers %.0f%% of the picture" % (commonest * 100))

    x0, y0, x1, y1 = (int(v) for v in args.emoji_box.split(","))
    vivid, tones = 0, set()
    for y in range(max(0, y0), min(height, y1)):
        for x in range(max(0, x0), min(width, x1)):
            r, g, b = pixel(rows, channels, x, y)
            if max(r, g, b) - min(r, g, b) >= 120:
                vivid += 1
                tones.add((r // 16, g // 16, b // 16))
    area = max(1, (x1 - x0) * (y1 - y0))
    # A colour glyph has many saturated pixels in many shades; a flat shape has one.
    if vivid < area * 0.15 or len(tones) < 12:
        failures.append("emoji area %s has %d vivid pixels in %d shades: no colour glyph drawn"
                        % (args.emoji_box, vivid, len(tones)))

    print("%dx%d, %d colours, commonest %.0f%%, emoji area %d vivid pixels in %d shades"
          % (width, height, len(counts), commonest * 100, vivid, len(tones)))
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, ValueError, zlib.error) as e:
        print("FAIL: cannot read the picture: %s" % e, file=sys.stderr)
        sys.exit(1)
