"""A small synthesiser for the game's effects: oscillators, envelopes, noise and
filters on plain lists of samples (mono, 44.1 kHz), written out as 16-bit WAV."""
import math
import random
import struct
import wave

RATE = 44100


def n(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n(seconds)


def tone(seconds, freq, wave_shape="sine", phase=0.0):
    """freq: a number or a function of time in seconds (a glide)."""
    out = []
    ph = phase
    f = freq if callable(freq) else (lambda t, v=freq: v)
    for i in range(n(seconds)):
        t = i / RATE
        ph += 2 * math.pi * f(t) / RATE
        x = ph / (2 * math.pi) % 1.0
        if wave_shape == "sine":
            out.append(math.sin(ph))
        elif wave_shape == "triangle":
            out.append(4 * abs(x - 0.5) - 1)
        elif wave_shape == "square":
            # Soft-edged: the harmonics of a square, rolled off.
            out.append(math.sin(ph) + math.sin(3 * ph) / 3 + math.sin(5 * ph) / 5 * 0.6)
        elif wave_shape == "saw":
            out.append(sum(math.sin(k * ph) / k for k in range(1, 8)) * 0.6)
    return out


def bell(seconds, freq, decay=6.0, partials=((1, 1.0), (2.76, 0.35), (5.4, 0.15))):
    """A struck bell or chime: inharmonic partials, each fading faster than the last."""
    out = [0.0] * n(seconds)
    for ratio, amp in partials:
        for i in range(len(out)):
            t = i / RATE
            out[i] += amp * math.sin(2 * math.pi * freq * ratio * t) * math.exp(-decay * ratio ** 0.7 * t)
    return attack(out, 0.002)


def noise(seconds, seed=1):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(n(seconds))]


def envelope(samples, points):
    """points: (time, level) pairs, linear between them."""
    out = []
    for i, s in enumerate(samples):
        t = i / RATE
        level = points[-1][1]
        for (t0, l0), (t1, l1) in zip(points, points[1:]):
            if t0 <= t <= t1:
                level = l0 + (l1 - l0) * ((t - t0) / (t1 - t0) if t1 > t0 else 1)
                break
        out.append(s * level)
    return out


def decay(samples, rate):
    return [s * math.exp(-rate * i / RATE) for i, s in enumerate(samples)]


def attack(samples, seconds):
    k = max(1, n(seconds))
    return [s * min(1.0, i / k) for i, s in enumerate(samples)]


def fade_out(samples, seconds):
    k = max(1, n(seconds))
    m = len(samples)
    return [s * min(1.0, (m - i) / k) for i, s in enumerate(samples)]


def lowpass(samples, cutoff):
    """One pole; cutoff a number or a function of time."""
    out, y = [], 0.0
    for i, s in enumerate(samples):
        c = cutoff(i / RATE) if callable(cutoff) else cutoff
        a = 1 - math.exp(-2 * math.pi * c / RATE)
        y += a * (s - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [s - l for s, l in zip(samples, low)]


def bandpass(samples, centre, q=2.0):
    """A two-pole resonant band-pass (biquad); centre may glide (a function of time)."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        f = centre(i / RATE) if callable(centre) else centre
        w = 2 * math.pi * min(f, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def mix(*tracks):
    """(offset seconds, samples, gain) triples, or plain sample lists at 0."""
    parts = [(0.0, t, 1.0) if isinstance(t, list) else t for t in tracks]
    length = max(n(o) + len(s) for o, s, _ in parts)
    out = [0.0] * length
    for o, s, g in parts:
        k = n(o)
        for i, v in enumerate(s):
            out[k + i] += v * g
    return out


def scale(samples, g):
    return [s * g for s in samples]


def seamless(samples, loop_seconds, overlap=0.08):
    """A loop of exactly `loop_seconds` from a longer take: its tail is crossfaded into
    its head, so the seam cannot be heard."""
    L, k = n(loop_seconds), n(overlap)
    assert len(samples) >= L + k
    out = samples[:L]
    for i in range(k):
        w = i / k
        out[i] = out[i] * w + samples[L + i] * (1 - w)
    return out


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    g = 0.89 / peak  # leave headroom; loudness is evened out later
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * g)) * 32767)) for s in samples))
