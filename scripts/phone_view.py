#!/usr/bin/env python3
"""Shows a 1280x720 screenshot the way a letterboxing build draws it in an 844x390
window: scaled to the window's height, bars at the sides. For pictures of builds that
cannot open a phone-sized window themselves.
Usage: phone_view.py IN.png OUT.png   (reads the PNG through `convert IN.png ppm:-`)"""
import struct, subprocess, sys, zlib

W, H, BAR = 844, 390, (22, 20, 28)

def read_ppm(data):
    parts, i = [], 0
    while len(parts) < 4:
        while data[i:i + 1].isspace(): i += 1
        if data[i:i + 1] == b'#':
            while data[i:i + 1] != b'\n': i += 1
            continue
        j = i
        while not data[j:j + 1].isspace(): j += 1
        parts.append(data[i:j]); i = j
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[i + 1:i + 1 + w * h * 3]

def shrink(w, h, px, tw, th):
    out = bytearray(tw * th * 3)
    for y in range(th):
        y0, y1 = y * h // th, max(y * h // th + 1, (y + 1) * h // th)
        for x in range(tw):
            x0, x1 = x * w // tw, max(x * w // tw + 1, (x + 1) * w // tw)
            r = g = b = n = 0
            for yy in range(y0, y1):
                row = yy * w * 3
                for xx in range(x0, x1):
                    k = row + xx * 3
                    r += px[k]; g += px[k + 1]; b += px[k + 2]; n += 1
            o = (y * tw + x) * 3
            out[o], out[o + 1], out[o + 2] = r // n, g // n, b // n
    return out

def write_png(path, w, h, rgb):
    raw = b''.join(b'\x00' + bytes(rgb[y * w * 3:(y + 1) * w * 3]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

def main():
    src, dst = sys.argv[1], sys.argv[2]
    w, h, px = read_ppm(subprocess.run(['convert', src, 'ppm:-'], check=True, capture_output=True).stdout)
    tw, th = round(w * H / h), H
    small = shrink(w, h, px, tw, th)
    out = bytearray(bytes(BAR) * (W * H))
    left = (W - tw) // 2
    for y in range(th):
        out[(y * W + left) * 3:(y * W + left + tw) * 3] = small[y * tw * 3:(y + 1) * tw * 3]
    write_png(dst, W, H, out)

if __name__ == '__main__':
    main()
