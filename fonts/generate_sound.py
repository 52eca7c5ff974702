"""Writes tirvon.wav, the short chime the splash plays: two sine tones a fifth
apart (A5 then E6) with a soft attack and a decaying tail, 16-bit mono PCM at
22050 Hz. The output is the same byte for byte on every run."""

import math
import pathlib
import struct
import wave

RATE = 22050
TONES = ((880.0, 0.0, 0.35), (1318.51, 0.12, 0.45))  # frequency, start, length (seconds)
LENGTH = 0.6
PEAK = 0.35 * 32767


def sample(t):
    value = 0.0
    for frequency, start, length in TONES:
        local = t - start
        if 0.0 <= local < length:
            attack = min(local / 0.01, 1.0)
            decay = math.exp(-5.0 * local / length) * (1.0 - local / length)
            value += math.sin(2.0 * math.pi * frequency * local) * attack * decay
    return int(round(max(-1.0, min(1.0, value / 2.0)) * PEAK))


def main():
    frames = b"".join(struct.pack("<h", sample(i / RATE)) for i in range(int(LENGTH * RATE)))
    target = pathlib.Path(__file__).with_name("tirvon.wav")
    with wave.open(str(target), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main()
