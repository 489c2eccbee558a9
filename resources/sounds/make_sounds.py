#!/usr/bin/env python3
"""Writes the help assistant's two short sounds (8-bit-free 16-bit mono PCM, 22,050 Hz).

plactive.wav: a soft rising two-note chime (the assistant became active).
plfound.wav:  a quick three-note arpeggio (a topic was found and opened).
Run from this folder; the files are committed, so this only runs when the sounds change.
"""
import math
import struct
import wave

RATE = 22050


def tone(freq, seconds, volume=0.35):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        # quick attack, exponential decay: a bell rather than a beep
        env = min(1.0, i / (RATE * 0.005)) * math.exp(-5.0 * t / seconds)
        s = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        out.append(volume * env * s / 1.3)
    return out


def write(name, samples):
    with wave.open(name, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


write("plactive.wav", tone(660, 0.09) + tone(880, 0.16))
write("plfound.wav", tone(784, 0.07) + tone(988, 0.07) + tone(1319, 0.18))
