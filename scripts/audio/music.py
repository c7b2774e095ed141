"""The game's music, composed as note lists: one piece for the lobby and one for the
levels of each hotel. Each piece is a loop of whole bars; make_audio.py renders it."""
from midi import Song, pitch

QUALITIES = {
    "": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11],
    "m7": [0, 3, 7, 10], "sus4": [0, 5, 7],
}


def chord(name):
    """'Bbmaj7' -> (root pitch class, intervals)."""
    root = name[0]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    return pitch(root + "0") - 12, QUALITIES[rest]


def voicing(name, low):
    """The chord's notes at or above `low` (a MIDI number), close position."""
    root, ivs = chord(name)
    base = low + ((root - low) % 12)
    return [base + i for i in ivs]


def bar_chords(progression, beats):
    """'Dm G' -> [(0, 'Dm', 2), (2, 'G', 2)] for each bar."""
    out = []
    for bar in progression:
        names = bar.split()
        each = beats / len(names)
        out.append([(i * each, n, each) for i, n in enumerate(names)])
    return out


def melody(track, song, bars, transpose=0, velocity=92, offset_bars=0):
    bpb = song.beats_per_bar
    for b, text in enumerate(bars):
        t = (b + offset_bars) * bpb
        for tok in text.split():
            note, dur = tok.split("/")
            dur = float(dur)
            if note != "r":
                # A little life: the first beat of a bar leans in.
                v = velocity + (8 if abs(t - round(t / bpb) * bpb) < 1e-6 else 0)
                track.note(song.beats(t), song.beats(dur * 0.92), pitch(note) + transpose, v)
            t += dur
        assert abs(t - (b + offset_bars + 1) * bpb) < 1e-6, f"bar {b + 1} has {t - (b + offset_bars) * bpb} beats"


def comp(track, song, progression, hits, low, length, velocity=64, bars=None):
    for b, parts in enumerate(bar_chords(progression, song.beats_per_bar)):
        if bars is not None and b not in bars:
            continue
        for at in hits:
            name = next(n for s, n, d in parts if s <= at < s + d)
            for p in voicing(name, low):
                track.note(song.beats(b * song.beats_per_bar + at), song.beats(length), p, velocity)


def bass(track, song, progression, pattern, low=36, velocity=88):
    """pattern: (beat, length, degree) with degree 0 root, 1 fifth, 2 octave, 3 third."""
    for b, parts in enumerate(bar_chords(progression, song.beats_per_bar)):
        for at, length, degree in pattern:
            name = next(n for s, n, d in parts if s <= at < s + d)
            root, ivs = chord(name)
            r = low + ((root - low) % 12)
            p = {0: r, 1: r + 7, 2: r + 12, 3: r + ivs[1]}[degree]
            track.note(song.beats(b * song.beats_per_bar + at), song.beats(length), p, velocity)


def drums(track, song, nbars, hits):
    """hits: (beat, key, velocity, every_n_bars)."""
    for b in range(nbars):
        for at, key, vel, every in hits:
            if b % every == every - 1 or every == 1:
                track.note(song.beats(b * song.beats_per_bar + at), song.beats(0.2), key, vel)


def sunny_bay():
    """Hotel 1, a seaside inn: calypso steel drums over marimba, bright C major."""
    s = Song(bpm=124)
    prog = ["C", "Am", "F", "G", "C", "Am", "Dm G", "C", "F", "G", "Em Am", "Dm G", "C", "Am", "F G", "C"]
    tune = ["E5/1 G5/.5 E5/.5 C5/1 D5/1", "E5/.5 D5/.5 C5/.5 A4/.5 C5/2", "A4/.5 C5/.5 F5/1 E5/.5 D5/.5 C5/1",
            "D5/1.5 B4/.5 G4/2", "E5/1 G5/.5 E5/.5 C6/1 B5/.5 A5/.5", "G5/.5 E5/.5 C5/1 A4/1 C5/1",
            "D5/.5 F5/.5 A5/1 G5/.5 F5/.5 D5/1", "C5/3 r/1", "A5/1 A5/.5 G5/.5 F5/1 A5/1",
            "G5/1 G5/.5 F5/.5 D5/1 B4/1", "E5/.5 G5/.5 B5/1 A5/.5 G5/.5 E5/1", "F5/1 E5/.5 D5/.5 B4/1 G4/1",
            "E5/1 G5/.5 E5/.5 C6/1.5 G5/.5", "A5/.5 G5/.5 E5/.5 C5/.5 E5/2", "F5/.5 A5/.5 G5/.5 F5/.5 D5/1 B4/1",
            "C5/2 G4/.5 A4/.5 B4/1"]
    melody(s.track(channel=0, program=114, volume=100, pan=70, reverb=50), s, tune)
    comp(s.track(channel=1, program=12, volume=80, pan=44), s, prog, [0.5, 1.5, 2.5, 3.5], pitch("E4"), 0.3, 70)
    bass(s.track(channel=2, program=33, volume=100), s, prog, [(0, 0.75, 0), (1.5, 0.5, 1), (2, 0.75, 0), (3.5, 0.5, 2)])
    drums(s.track(channel=9, volume=80, reverb=30), s, len(prog),
          [(0, 36, 90, 1), (2.5, 36, 70, 1), (1, 37, 70, 1), (3, 37, 76, 1)]
          + [(i * 0.5, 82, 44 if i % 2 == 0 else 62, 1) for i in range(8)] + [(3.5, 54, 60, 2)])
    return s, len(prog)


def harbor_lights():
    """Hotel 2, a harbour hotel: a jaunty accordion shanty with guitar and tambourine, F major."""
    s = Song(bpm=112)
    prog = ["F", "Bb", "F", "C", "F", "Bb", "Gm C", "F", "Dm", "Bb", "F", "C", "Dm", "Bb", "C", "F"]
    tune = ["C5/1 F5/.5 F5/.5 F5/1 A5/1", "Bb5/1 A5/.5 G5/.5 F5/1 D5/1", "C5/1 F5/.5 G5/.5 A5/1 F5/1",
            "G5/2 E5/1 C5/1", "C5/1 F5/.5 F5/.5 F5/1 A5/1", "D6/1 C6/.5 Bb5/.5 A5/1 F5/1",
            "G5/.5 A5/.5 Bb5/1 E5/1 G5/1", "F5/3 r/1", "A5/1 A5/.5 G5/.5 F5/1 D5/1",
            "D5/.5 F5/.5 Bb5/1 A5/.5 G5/.5 F5/1", "A5/1 C6/1 A5/.5 G5/.5 F5/1", "E5/1 G5/1 C5/2",
            "D5/.5 E5/.5 F5/1 A5/1 D6/1", "C6/.5 Bb5/.5 A5/.5 G5/.5 F5/1 D5/1", "E5/1 G5/.5 F5/.5 E5/1 C5/1",
            "F5/2 r/1 C5/1"]
    melody(s.track(channel=0, program=21, volume=92, pan=72, reverb=45), s, tune, transpose=-12, velocity=88)
    melody(s.track(channel=3, program=72, volume=70, pan=56, reverb=60), s, tune, velocity=70)  # piccolo doubling
    comp(s.track(channel=1, program=25, volume=84, pan=40), s, prog, [1, 3], pitch("F3"), 0.45, 74)
    comp(s.track(channel=1, program=25), s, prog, [1.5, 3.5], pitch("F3"), 0.25, 52)
    bass(s.track(channel=2, program=32, volume=104), s, prog, [(0, 0.9, 0), (2, 0.9, 1)], low=33)
    drums(s.track(channel=9, volume=78, reverb=30), s, len(prog),
          [(0, 36, 92, 1), (2, 36, 80, 1), (1, 54, 70, 1), (3, 54, 74, 1), (3, 39, 66, 2), (3.5, 54, 50, 1)])
    return s, len(prog)


def frostpine_chalet():
    """Hotel 3, a mountain chalet: a cosy waltz, flute then glockenspiel over accordion and tuba, G major."""
    s = Song(bpm=156, beats_per_bar=3)
    prog = ["G", "G", "C", "G", "D", "D7", "G", "G", "Em", "C", "G", "D", "C", "D7", "G", "G"]
    tune = ["D5/1 G5/1 B5/1", "A5/1 G5/2", "E5/1 G5/1 C6/1", "B5/2 G5/1", "F#5/1 A5/1 D6/1", "C6/1 A5/1 F#5/1",
            "G5/1 B5/1 A5/1", "G5/2 D5/1", "E5/1 G5/1 B5/1", "C6/1.5 B5/.5 A5/1", "B5/1 D6/1 B5/1",
            "A5/2 F#5/1", "E5/1 A5/1 G5/1", "F#5/1 A5/1 C6/1", "B5/1 A5/1 F#5/1", "G5/2 r/1"]
    prog2 = prog + prog
    melody(s.track(channel=0, program=73, volume=96, pan=70, reverb=60), s, tune, transpose=-12, velocity=86)
    melody(s.track(channel=3, program=9, volume=84, pan=58, reverb=60), s, tune, velocity=80, offset_bars=16)
    comp(s.track(channel=1, program=21, volume=74, pan=44), s, prog2, [1, 2], pitch("D4"), 0.6, 60)
    bass(s.track(channel=2, program=58, volume=96), s, prog2, [(0, 0.9, 0)], low=31)
    drums(s.track(channel=9, volume=70, reverb=50), s, len(prog2),
          [(0, 81, 56, 1), (1, 54, 40, 1), (2, 54, 46, 1), (2.5, 54, 30, 1), (0, 36, 66, 1)])
    return s, len(prog2)


def lobby():
    """The lobby between levels: a relaxed lounge tune, vibraphone over electric piano, B flat major."""
    s = Song(bpm=96)
    prog = ["Bbmaj7", "Gm7", "Cm7", "F7", "Bbmaj7", "Gm7", "Cm7 F7", "Bbmaj7", "Ebmaj7", "Dm7", "Cm7", "F7",
            "Ebmaj7", "Dm7 G7", "Cm7 F7", "Bbmaj7"]
    tune = ["D5/1.5 F5/.5 A5/1 G5/1", "F5/1.5 D5/.5 Bb4/2", "Eb5/1 G5/1 Bb5/1 A5/.5 G5/.5", "F5/3 r/1",
            "D5/1.5 F5/.5 A5/1 Bb5/1", "C6/1 Bb5/.5 A5/.5 G5/2", "Eb5/.5 G5/.5 C6/1 A5/1 F5/1", "Bb5/3 r/1",
            "G5/1.5 Bb5/.5 D6/1 C6/1", "A5/1.5 F5/.5 D5/2", "Eb5/1 G5/1 C6/1.5 Bb5/.5", "A5/2 F5/1 r/1",
            "G5/1 Bb5/1 Eb6/1 D6/1", "D6/1 C6/.5 Bb5/.5 B5/2", "C6/1 Bb5/.5 A5/.5 G5/1 A5/1", "Bb5/3 r/1"]
    melody(s.track(channel=0, program=11, volume=96, pan=72, reverb=70), s, tune, velocity=84)
    comp(s.track(channel=1, program=4, volume=78, pan=48, reverb=60), s, prog, [0], pitch("F3"), 1.4, 58)
    comp(s.track(channel=1, program=4), s, prog, [2.5], pitch("F3"), 1.3, 50)
    bass(s.track(channel=2, program=35, volume=100), s, prog, [(0, 0.95, 0), (1, 0.95, 3), (2, 0.95, 1), (3, 0.95, 2)],
         low=34, velocity=80)
    drums(s.track(channel=9, volume=64, reverb=40), s, len(prog),
          [(b, 51, 52, 1) for b in (0, 1, 2, 3)] + [(1.67, 51, 34, 1), (3.67, 51, 34, 1), (1, 37, 50, 1),
                                                    (3, 37, 56, 1), (0, 36, 60, 1), (2.5, 36, 44, 1)])
    return s, len(prog)


PIECES = {
    "lobby_music": lobby,
    "level_music": sunny_bay,
    "hotel_2_music": harbor_lights,
    "hotel_3_music": frostpine_chalet,
}
