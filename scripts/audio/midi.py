"""Writes Standard MIDI Files (format 1) from note lists; no outside libraries."""
import struct

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    letter, rest = name[0], name[1:]
    n = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, channel=0, program=None, volume=100, pan=64, reverb=40):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))
        self.events.append((0, 0, bytes([0xB0 | channel, 7, volume])))
        self.events.append((0, 0, bytes([0xB0 | channel, 10, pan])))
        self.events.append((0, 0, bytes([0xB0 | channel, 91, reverb])))

    def note(self, start, length, note, velocity=90):
        """start and length in ticks."""
        note = pitch(note) if isinstance(note, str) else note
        velocity = max(1, min(127, int(velocity)))
        self.events.append((int(start), 2, bytes([0x90 | self.channel, note, velocity])))
        self.events.append((int(start + max(1, length)), 1, bytes([0x80 | self.channel, note, 0])))


class Song:
    def __init__(self, bpm, ticks_per_beat=480, beats_per_bar=4):
        self.bpm = bpm
        self.tpb = ticks_per_beat
        self.beats_per_bar = beats_per_bar
        self.tracks = []

    def track(self, **kw):
        t = Track(**kw)
        self.tracks.append(t)
        return t

    def beats(self, b):
        return int(round(b * self.tpb))

    def write(self, path):
        chunks = []
        tempo = int(60_000_000 / self.bpm)
        meta = bytes([0x00, 0xFF, 0x51, 0x03]) + tempo.to_bytes(3, "big")
        meta += bytes([0x00, 0xFF, 0x58, 0x04, self.beats_per_bar, 2, 24, 8])
        meta += bytes([0x00, 0xFF, 0x2F, 0x00])
        chunks.append(meta)
        for t in self.tracks:
            data = bytearray()
            last = 0
            for tick, _, ev in sorted(t.events, key=lambda e: (e[0], e[1])):
                data += _varlen(tick - last) + ev
                last = tick
            data += bytes([0x00, 0xFF, 0x2F, 0x00])
            chunks.append(bytes(data))
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), self.tpb))
            for c in chunks:
                f.write(b"MTrk" + struct.pack(">I", len(c)) + c)
