"""The game's sound effects. Each is either synthesised here (SYNTH) or a short phrase
played on a General MIDI instrument of the sound font (MIDI); make_audio.py renders,
evens out and encodes them."""
import math
import random

from synth import (attack, bandpass, bell, decay, envelope, fade_out, highpass, lowpass, mix, noise, scale,
                   seamless, silence, tone)

# ---- one-shot effects, synthesised ----


def button_click():
    body = decay(tone(0.06, lambda t: 1500 - 6000 * t), 70)
    tick = decay(highpass(noise(0.01, 3), 3000), 400)
    return fade_out(mix(body, (0, tick, 0.3)), 0.01)


def tap():
    # A soft bubble pop that rises.
    pop = decay(tone(0.09, lambda t: 520 + 5200 * t), 30)
    return fade_out(attack(pop, 0.003), 0.02)


def bubble_up():
    return fade_out(attack(decay(tone(0.14, lambda t: 380 + 3200 * t, "triangle"), 18), 0.004), 0.03)


def bubble_down():
    return fade_out(attack(decay(tone(0.18, lambda t: 820 - 2600 * t, "triangle"), 14), 0.004), 0.04)


def coin():
    # The classic two-step coin: B6 then E7.
    a = decay(tone(0.07, 1976, "square"), 8)
    b = decay(tone(0.35, 2637, "square"), 11)
    return fade_out(lowpass(mix(a, (0.06, b, 1.0)), 7000), 0.05)


def cash():
    # A register drawer ("ka") and its bell ("ching"), with a few coins.
    drawer = decay(bandpass(noise(0.12, 5), 1800, 1.5), 35)
    ching = bell(0.7, 2093, decay=4.5, partials=((1, 1.0), (1.5, 0.5), (2.0, 0.35), (3.0, 0.12)))
    coins = mix(*[(0.12 + 0.05 * i, decay(tone(0.15, f, "square"), 20), 0.25)
                  for i, f in enumerate((2637, 3136, 3520))])
    return fade_out(mix(drawer, (0.07, ching, 0.8), coins), 0.1)


def customer_angry():
    # A grumpy little "hmph": a low, gliding, muffled buzz.
    g = lowpass(tone(0.3, lambda t: 230 - 160 * t, "saw"), 900)
    return fade_out(envelope(g, [(0, 0), (0.03, 1), (0.2, 0.7), (0.3, 0)]), 0.03)


def error_hand():
    # "Bonk-bonk": two soft, dull knocks saying "not now".
    knock = lambda: lowpass(decay(tone(0.12, lambda t: 240 - 300 * t, "triangle"), 22), 1400)
    return fade_out(mix(knock(), (0.13, knock(), 0.85)), 0.03)


def refuse():
    # "Tuk-tuk": two quick, muted knocks, lighter than the assistant's refusal.
    knock = lambda: lowpass(decay(tone(0.06, lambda t: 520 - 900 * t, "triangle"), 45), 2200)
    return fade_out(mix(knock(), (0.085, knock(), 0.8)), 0.02)


def throw_item():
    # A whoosh away, then a soft landing.
    wh = bandpass(noise(0.32, 7), lambda t: 600 + 4000 * t, 1.2)
    wh = envelope(wh, [(0, 0), (0.12, 1), (0.32, 0)])
    thud = lowpass(decay(tone(0.15, lambda t: 140 - 200 * t), 25), 600)
    return fade_out(mix(wh, (0.26, thud, 0.9)), 0.03)


def like():
    # A round "bloop" that floats up, with a tiny chime on top.
    b = tone(0.22, lambda t: 620 + 1400 * t + 30 * math.sin(2 * math.pi * 18 * t))
    b = envelope(b, [(0, 0), (0.01, 1), (0.12, 0.7), (0.22, 0)])
    return mix(b, (0.08, bell(0.4, 1760, decay=8), 0.35))


def whoosh_up():
    w = bandpass(noise(0.25, 11), lambda t: 500 + 5000 * t, 1.5)
    w = envelope(w, [(0, 0), (0.18, 1), (0.25, 0)])
    return mix(w, (0.17, decay(tone(0.1, lambda t: 700 + 4000 * t), 30), 0.5))


def whoosh_down():
    w = bandpass(noise(0.28, 13), lambda t: 3500 - 9000 * t, 1.5)
    return fade_out(envelope(w, [(0, 0), (0.08, 1), (0.28, 0)]), 0.02)


def sparkle(seed, seconds=0.8, low=1400, high=4200, count=14):
    rnd = random.Random(seed)
    parts = []
    for i in range(count):
        at = seconds * 0.75 * i / count + rnd.uniform(0, 0.02)
        f = low + (high - low) * (i / count) + rnd.uniform(-80, 80)
        parts.append((at, bell(0.35, f, decay=10, partials=((1, 1.0), (2.0, 0.2))), 0.4 + 0.4 * rnd.random()))
    return fade_out(mix(*parts), 0.1)


def magic():
    return mix(sparkle(21), (0, lowpass(envelope(noise(0.7, 22), [(0, 0), (0.2, 0.2), (0.7, 0)]), 5000), 0.5))


def box_open():
    pop = decay(tone(0.12, lambda t: 300 + 2000 * t), 25)
    return mix(pop, (0.05, sparkle(31, 0.7, 1800, 4400, 10), 0.8))


# ---- looping work sounds (each exactly one second, seamless) ----

LOOP = 1.0
TAKE = 1.1  # one loop plus the crossfade


def loop_scrub():
    # Cleaning: brush strokes back and forth, four a second.
    ns = bandpass(noise(TAKE, 41), 2600, 0.8)
    strokes = [0.35 + 0.65 * math.sin(math.pi * ((i / 44100 * 4) % 1)) ** 2 for i in range(len(ns))]
    return seamless([a * b for a, b in zip(ns, strokes)], LOOP)


def loop_sizzle():
    rnd = random.Random(42)
    hiss = highpass(noise(TAKE, 43), 3500)
    hiss = [h * (0.5 + 0.5 * rnd.random() ** 3) for h in hiss]
    pops = mix(*[(rnd.uniform(0, 1.0), decay(highpass(noise(0.01, i), 2000), 300), 0.9) for i in range(26)],
               silence(TAKE))
    return seamless(mix(hiss, (0, pops[:len(hiss)], 1.0)), LOOP)


def loop_press():
    # A sandwich press: a warm hiss that breathes twice a second.
    h = lowpass(highpass(noise(TAKE, 44), 500), 3000)
    return seamless([s * (0.55 + 0.45 * math.sin(2 * math.pi * 2 * i / 44100) ** 2) for i, s in enumerate(h)], LOOP)


def loop_squish():
    # Sauce: two squishy squirts a second.
    parts = [(k * 0.5, envelope(bandpass(noise(0.3, 45 + k), lambda t: 900 - 1200 * t, 2.5),
                                 [(0, 0), (0.04, 1), (0.3, 0)]), 1.0) for k in range(3)]
    return seamless(mix(*parts, silence(TAKE)), LOOP)


def loop_bubbles():
    # Brewing: bubbles rising in a pot.
    rnd = random.Random(46)
    parts = []
    for _ in range(18):
        f0 = rnd.uniform(280, 700)
        parts.append((rnd.uniform(0, 1.0), decay(tone(0.06, lambda t, f=f0: f + 6000 * t), 40), rnd.uniform(0.4, 1)))
    return seamless(mix(*parts, silence(TAKE)), LOOP)


def loop_crackle():
    # A fire: a low rumble and sparse crackles.
    rnd = random.Random(47)
    rumble = lowpass(noise(TAKE, 48), 300)
    cracks = [(rnd.uniform(0, 1.0), decay(highpass(noise(0.02, 100 + i), 1500), 220), rnd.uniform(0.3, 1))
              for i in range(16)]
    return seamless(mix((0, rumble, 2.5), *cracks, silence(TAKE)), LOOP)


def loop_sprinkle():
    # Watering flowers: a soft shower.
    s = bandpass(noise(TAKE, 49), 5000, 0.7)
    rnd = random.Random(50)
    s = [v * (0.7 + 0.3 * rnd.random()) for v in s]
    return seamless(s, LOOP)


def loop_rustle():
    # Wrapping a souvenir: paper crinkles.
    rnd = random.Random(51)
    parts = [(rnd.uniform(0, 1.0), envelope(highpass(noise(0.08, 200 + i), 2500), [(0, 0), (0.01, 1), (0.08, 0)]),
              rnd.uniform(0.3, 1)) for i in range(12)]
    return seamless(mix(*parts, silence(TAKE)), LOOP)


def loop_chimes():
    # The welcome gate: wind chimes on a pentatonic scale.
    rnd = random.Random(52)
    scale_hz = [1319, 1480, 1661, 1976, 2217, 2637]
    parts = [(i * 0.25 + rnd.uniform(0, 0.05), bell(0.6, rnd.choice(scale_hz), decay=6), 0.6) for i in range(5)]
    take = mix(*parts, silence(TAKE))
    return seamless(take, LOOP, overlap=0.1)


def loop_engine():
    # A taxi waiting: a low purring engine.
    e = lowpass(tone(TAKE, 46, "saw"), 400)
    e = [s * (0.7 + 0.3 * math.sin(2 * math.pi * 8 * i / 44100)) for i, s in enumerate(e)]
    return seamless(mix(e, (0, lowpass(noise(TAKE, 53), 500), 0.6)), LOOP)


def loop_pump():
    # Blowing up a float: two pump strokes a second.
    parts = [(k * 0.5, envelope(bandpass(noise(0.35, 54 + k), lambda t: 700 + 1800 * t, 1.5),
                                 [(0, 0), (0.2, 1), (0.35, 0)]), 1.0) for k in range(3)]
    return seamless(mix(*parts, silence(TAKE)), LOOP)


SYNTH = {
    "button_click": button_click, "tap": tap, "bubble_up": bubble_up, "bubble_down": bubble_down,
    "coin": coin, "guest_check_out": cash, "customer_angry": customer_angry, "error_hand": error_hand,
    "throw_item": throw_item, "refuse": refuse, "like": like, "panel_open": whoosh_up, "target_close": whoosh_down,
    "use_item": magic, "box_open": box_open,
}

LOOPS = {
    "clean": loop_scrub, "work_KebabMachine": loop_sizzle, "work_CheeseMachine": loop_press,
    "work_ToppingMachine": loop_squish, "work_WaterManualMachine": loop_bubbles, "work_Fireplace": loop_crackle,
    "work_FlowerGarden": loop_sprinkle, "work_SouvenirStall": loop_rustle, "work_WelcomeGate": loop_chimes,
    "work_TaxiMachine": loop_engine, "work_FloatStorage": loop_pump,
}

# ---- one-shot effects played on instruments of the sound font ----
# name: (GM program, beats per minute, [(beat, length in beats, note, velocity)])
MIDI = {
    "guest_check_in": (11, 300, [(0, 1, "G5", 90), (1, 3, "C6", 96)]),
    "take_room": (12, 480, [(0, 1, "C5", 96), (1, 1, "E5", 96), (2, 1, "G5", 100), (3, 4, "C6", 104)]),
    "success_order": (8, 480, [(0, 1, "G5", 92), (1, 1, "B5", 96), (2, 1, "D6", 100), (3, 4, "G6", 104)]),
    "work": (9, 300, [(0, 1, "E6", 96), (1, 3, "B6", 90)]),
    "customer_happy": (13, 420, [(0, 1, "C6", 100), (1, 1, "E6", 104), (2, 3, "G6", 110)]),
    "time_out": (115, 200, [(0, 1, "A5", 110), (1, 1, "E5", 100), (2, 1, "A5", 110), (3, 1, "E5", 100)]),
    "objective_gain": (8, 400, [(0, 1, "C6", 96), (1, 1, "E6", 100), (2, 1, "G6", 104), (3, 5, "C7", 110)]),
    "end_game": (61, 330, [(0, 1, "C5", 100), (1, 1, "E5", 100), (2, 1, "G5", 104), (3, 2, "C6", 110),
                           (5, 1, "G5", 96), (6, 5, "C6", 112)]),
    "win_open": (46, 900, [(i, 6, n, 84 + 2 * i) for i, n in enumerate(
        ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6", "G6", "C7"])]),
    "lose_open": (57, 150, [(0, 1, "G4", 96), (1, 1, "F#4", 92), (2, 1, "F4", 90), (3, 3, "E4", 88)]),
    "target_open": (46, 800, [(i, 6, n, 80 + 3 * i) for i, n in enumerate(["G4", "C5", "E5", "G5", "C6"])]),
    "pause_open": (11, 300, [(0, 1, "C6", 88), (1, 3, "G5", 84)]),
    "quit_open": (11, 300, [(0, 1, "A5", 88), (1, 3, "E5", 84)]),
    "second_chance_open": (8, 420, [(0, 1, "E5", 90), (1, 1, "A5", 94), (2, 1, "C6", 98), (3, 4, "E6", 104)]),
    "use_boost": (9, 600, [(0, 1, "C6", 96), (1, 1, "G6", 100), (2, 4, "C7", 106)]),
    "walk_out": (70, 220, [(0, 1, "G3", 96), (1, 3, "D3", 90)]),
    "reward": (9, 560, [(0, 1, "C6", 96), (1, 1, "E6", 98), (2, 1, "G6", 100), (3, 1, "C7", 104),
                        (4, 5, "E7", 108)]),
}

# Several game names for one sound.
ALIASES = {
    "objective_completed": "objective_gain", "increase_resource": "coin",
    "guest_walk_out": "walk_out", "button_press": "button_click",
}
