#!/usr/bin/env python3
"""Makes every sound and piece of music of the game into assets/audio/.

Music: the note lists of music.py are written as Standard MIDI Files
(assets/audio/midi/) and rendered with FluidSynth and the General MIDI sound font;
each piece is rendered twice through and its second pass kept, so the loop starts
with the echoes of its own end and has no seam. Effects: synthesised by sfx.py, or
short phrases of sound-font instruments. Everything is evened out with sox to one
loudness (RMS) under a peak ceiling, encoded as Ogg Vorbis, and listed with its length
in assets/audio/clips.json. Needs: python3, fluidsynth, fluid-soundfont-gm, sox with
its Ogg format (libsox-fmt-all).

    scripts/audio/make_audio.py            # everything
    scripts/audio/make_audio.py tap coin   # only these (the encoder gives every
                                           # file new bytes, so remake only what changed)
    scripts/audio/make_audio.py --report   # only measure what is there
"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import midi  # noqa: E402
import music  # noqa: E402
import sfx  # noqa: E402
from synth import write_wav  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "audio")
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# Loudness targets, dB of full scale. Effects are heard over the music; work loops sit
# under the one-shots; music plays at the controller's music volume on top of this.
TARGET_RMS = {"sfx": -19.0, "loop": -25.0, "music": -19.0}
PEAK_CEILING = -1.5  # the encoder overshoots a little
SILENT = ["work_RestRoom"]  # a room's cleaning has its own loop ("clean")


def run(*cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True)


def stats(path):
    """(peak dB, RMS dB) of a file, from sox's stats."""
    text = run("sox", path, "-n", "stats").stderr
    pk = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", text).group(1))
    rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", text).group(1))
    return pk, rms


def length(path):
    return float(run("soxi", "-D", path).stdout.strip())


def even_out(wav, ogg, kind, quality="3"):
    """Brings `wav` to its kind's loudness (never above the ceiling) and encodes it."""
    pk, rms = stats(wav)
    gain = min(TARGET_RMS[kind] - rms, PEAK_CEILING - pk)
    run("sox", wav, "-C", quality, ogg, "gain", f"{gain:.2f}")


def render_midi(song, wav, gain="0.5"):
    with tempfile.NamedTemporaryFile(suffix=".mid", delete=False) as f:
        path = f.name
    try:
        song.write(path)
        run("fluidsynth", "-ni", "-q", "-g", gain, "-r", "44100", "-F", wav, SOUND_FONT, path)
    finally:
        os.unlink(path)


def twice(make):
    """The piece, and the same piece played twice through with room for its echoes."""
    once, bars = make()
    double, _ = make()
    loop = once.beats(bars * once.beats_per_bar)
    for track in double.tracks:
        extra = [(t + loop, o, ev) for t, o, ev in track.events if ev[0] & 0xF0 in (0x80, 0x90)]
        track.events += extra
    seconds = bars * once.beats_per_bar * 60.0 / once.bpm
    return once, double, seconds


def wanted(name):
    names = [a for a in sys.argv[1:] if not a.startswith("--")]
    return not names or name in names


def make_music(tmp, clips):
    os.makedirs(os.path.join(OUT, "music"), exist_ok=True)
    os.makedirs(os.path.join(OUT, "midi"), exist_ok=True)
    for name, make in music.PIECES.items():
        if not wanted(name):
            continue
        once, double, seconds = twice(make)
        once.write(os.path.join(OUT, "midi", name + ".mid"))
        raw, cut = os.path.join(tmp, name + ".raw.wav"), os.path.join(tmp, name + ".wav")
        render_midi(double, raw)
        run("sox", raw, cut, "trim", f"{seconds:.6f}", f"{seconds:.6f}")
        ogg = os.path.join(OUT, "music", name + ".ogg")
        even_out(cut, ogg, "music", "2")
        clips[name] = {"file": f"music/{name}.ogg", "music": True}
        print("music", name, f"{seconds:.2f} s", file=sys.stderr)


def make_effects(tmp, clips):
    os.makedirs(os.path.join(OUT, "sfx"), exist_ok=True)
    for table, kind in ((sfx.SYNTH, "sfx"), (sfx.LOOPS, "loop")):
        for name, make in table.items():
            if not wanted(name):
                continue
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, make())
            even_out(wav, os.path.join(OUT, "sfx", name + ".ogg"), kind)
            clips[name] = {"file": f"sfx/{name}.ogg"}
    for name, (program, bpm, notes) in sfx.MIDI.items():
        if not wanted(name):
            continue
        song = midi.Song(bpm=bpm)
        track = song.track(channel=0, program=program, volume=110, reverb=30)
        end = 0.0
        for beat, beats, note, velocity in notes:
            track.note(song.beats(beat), song.beats(beats), note, velocity)
            end = max(end, (beat + beats) * 60.0 / bpm)
        raw, cut = os.path.join(tmp, name + ".raw.wav"), os.path.join(tmp, name + ".wav")
        render_midi(song, raw, gain="0.8")
        # The phrase and its ring, faded; mono like the other effects.
        run("sox", raw, cut, "remix", "-", "trim", "0", f"{end + 0.35:.3f}", "fade", "t", "0.003", "-0",
            "0.25")
        even_out(cut, os.path.join(OUT, "sfx", name + ".ogg"), "sfx")
        clips[name] = {"file": f"sfx/{name}.ogg"}


def measure(clips):
    """Adds each clip's length; returns the loudness table."""
    rows = []
    for name, clip in sorted(clips.items()):
        if "alias" in clip or clip.get("silent"):
            continue
        path = os.path.join(OUT, clip["file"])
        clip["length"] = round(length(path), 3)
        pk, rms = stats(path)
        rows.append((name, clip["length"], pk, rms, os.path.getsize(path)))
    return rows


def write_catalogue(clips):
    out = {}
    for name, clip in sorted(clips.items()):
        out[name] = {k: v for k, v in clip.items() if k != "alias"}
    for alias, target in sorted(sfx.ALIASES.items()):
        out[alias] = dict(out[target])
    for name in SILENT:
        out[name] = {"silent": True}
    with open(os.path.join(OUT, "clips.json"), "w") as f:
        json.dump({"clips": out}, f, indent=1, sort_keys=True)
        f.write("\n")


def load_catalogue():
    with open(os.path.join(OUT, "clips.json")) as f:
        clips = json.load(f)["clips"]
    return {k: v for k, v in clips.items() if k not in sfx.ALIASES and not v.get("silent")}


def main():
    if "--report" in sys.argv:
        clips = load_catalogue()
    else:
        clips = load_catalogue() if any(not a.startswith("--") for a in sys.argv[1:]) else {}
        with tempfile.TemporaryDirectory() as tmp:
            make_effects(tmp, clips)
            make_music(tmp, clips)
    rows = measure(clips)
    if "--report" not in sys.argv:
        write_catalogue(clips)
    print(f"{'clip':28} {'length s':>8} {'peak dB':>8} {'RMS dB':>8} {'bytes':>8}")
    for name, secs, pk, rms, size in rows:
        print(f"{name:28} {secs:8.3f} {pk:8.1f} {rms:8.1f} {size:8d}")
    total = sum(r[4] for r in rows)
    print(f"total {total / 1e6:.2f} MB in {len(rows)} files")


if __name__ == "__main__":
    main()
