#!/usr/bin/env python3
"""Draws the sample promotion pictures the content server hands out: one 128 x 128 icon per
game of each promotion list and a 320 x 160 picture per game the house panel offers. Each is a
small scene of its own (sky, sun or moon, land or water, the game's vehicle), so that a player
can tell the games apart at a glance. Standard library only; the output is checked in.

    python3 tools/content-server/make_promo_pictures.py   # rewrites samples/promo/**.png
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "samples", "promo")


def png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.p = bytearray(w * h * 4)

    def put(self, x, y, c, alpha=1.0):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            old = self.p[i:i + 3]
            self.p[i:i + 4] = bytes(mix(old, c, alpha)) + b"\xff"

    def sky(self, top, bottom):
        for y in range(self.h):
            c = mix(top, bottom, y / (self.h - 1))
            for x in range(self.w):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c, glow=0):
        for y in range(int(cy - r - glow), int(cy + r + glow) + 1):
            for x in range(int(cx - r - glow), int(cx + r + glow) + 1):
                d = math.hypot(x - cx, y - cy)
                if d <= r:
                    self.put(x, y, c)
                elif glow and d <= r + glow:
                    self.put(x, y, c, 0.5 * (1 - (d - r) / glow))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def ground(self, fn, c_top, c_bottom):
        # fn(x) -> height of the land's edge in pixels from the top.
        for x in range(self.w):
            edge = int(fn(x))
            for y in range(max(edge, 0), self.h):
                self.put(x, y, mix(c_top, c_bottom, (y - edge) / max(self.h - edge, 1)))

    def stars(self, seed, n, c=(255, 255, 230)):
        s = seed
        for _ in range(n):
            s = (s * 1103515245 + 12345) & 0x7FFFFFFF
            x = s % self.w
            s = (s * 1103515245 + 12345) & 0x7FFFFFFF
            y = s % (self.h // 2)
            self.put(x, y, c, 0.8)

    def vehicle(self, kind, cx, base, scale, body, accent):
        """A side view standing on `base` (pixels from the top), centred at cx."""
        s = scale
        wheel = (30, 30, 34)
        if kind in ("bike", "moto"):
            r = 9 * s
            self.disc(cx - 16 * s, base - r, r, wheel)
            self.disc(cx + 16 * s, base - r, r, wheel)
            self.disc(cx - 16 * s, base - r, r * 0.45, (200, 200, 210))
            self.disc(cx + 16 * s, base - r, r * 0.45, (200, 200, 210))
            self.rect(cx - 14 * s, base - r - 9 * s, cx + 12 * s, base - r - 2 * s, body)
            self.rect(cx - 4 * s, base - r - 16 * s, cx + 6 * s, base - r - 9 * s, accent)
            self.disc(cx + 2 * s, base - r - 22 * s, 4.5 * s, (250, 210, 60))  # rider's helmet
        elif kind == "sled":
            self.rect(cx - 22 * s, base - 4 * s, cx + 22 * s, base - 1 * s, (60, 60, 70))
            self.rect(cx - 18 * s, base - 14 * s, cx + 18 * s, base - 4 * s, body)
            self.disc(cx, base - 20 * s, 5 * s, accent)
        elif kind == "boat":
            for y in range(int(base - 10 * s), int(base)):
                half = 24 * s - (y - (base - 10 * s)) * 1.2
                self.rect(cx - half, y, cx + half, y + 1, body)
            self.rect(cx - 6 * s, base - 18 * s, cx + 8 * s, base - 10 * s, accent)
        elif kind == "train":
            for k in range(3):
                x0 = cx - 30 * s + k * 21 * s
                self.rect(x0, base - 16 * s, x0 + 19 * s, base - 4 * s, body if k else accent)
                self.disc(x0 + 5 * s, base - 3 * s, 3 * s, wheel)
                self.disc(x0 + 14 * s, base - 3 * s, 3 * s, wheel)
        else:  # four wheels: kart, car, tractor, bus
            length = {"kart": 20, "car": 24, "tractor": 20, "bus": 32}[kind]
            height = {"kart": 6, "car": 10, "tractor": 12, "bus": 20}[kind]
            r_back = 9 * s if kind == "tractor" else 5 * s
            self.rect(cx - length * s, base - 5 * s - height * s, cx + length * s, base - 5 * s, body)
            if kind == "car":
                self.rect(cx - 10 * s, base - 5 * s - 17 * s, cx + 8 * s, base - 5 * s - 9 * s, accent)
            if kind == "bus":
                for k in range(5):
                    x0 = cx - 28 * s + k * 11 * s
                    self.rect(x0, base - 21 * s, x0 + 8 * s, base - 15 * s, (200, 230, 255))
            if kind in ("tractor", "kart"):
                self.disc(cx, base - 5 * s - height * s - 4 * s, 4 * s, accent)
            self.disc(cx - (length - 6) * s, base - r_back, r_back, wheel)
            self.disc(cx + (length - 6) * s, base - 5 * s, 5 * s, wheel)


# Each game: file name, sky top and bottom, sun or moon, land, vehicle and its colours.
SCENES = {
    "moto-canyon": dict(sky=((240, 140, 60), (255, 210, 140)), sun=(255, 240, 190), night=False,
                        land=lambda w, h: (lambda x: h * 0.62 + 10 * math.sin(x / w * 9)),
                        ground=((190, 90, 40), (120, 50, 20)), kind="moto",
                        body=(40, 90, 200), accent=(230, 230, 240)),
    "snow-sled-dash": dict(sky=((110, 170, 235), (220, 240, 255)), sun=(255, 255, 240), night=False,
                           land=lambda w, h: (lambda x: h * 0.55 + h * 0.12 * math.cos(x / w * 5)),
                           ground=((250, 252, 255), (190, 210, 235)), kind="sled",
                           body=(210, 40, 50), accent=(40, 60, 150)),
    "harbour-kart": dict(sky=((90, 180, 240), (200, 235, 255)), sun=(255, 230, 120), night=False,
                         land=lambda w, h: (lambda x: h * 0.7), ground=((40, 120, 190), (20, 60, 120)),
                         kind="kart", body=(250, 200, 30), accent=(220, 50, 50)),
    "night-drifter": dict(sky=((10, 12, 40), (60, 40, 100)), sun=(240, 240, 210), night=True,
                          land=lambda w, h: (lambda x: h * 0.72), ground=((50, 50, 60), (25, 25, 30)),
                          kind="car", body=(230, 30, 120), accent=(120, 220, 255), city=True),
    "sky-glider": dict(sky=((60, 120, 220), (170, 210, 255)), sun=(255, 250, 220), night=False,
                       land=lambda w, h: (lambda x: h * 0.8 + 6 * math.sin(x / w * 14)),
                       ground=((80, 170, 80), (40, 110, 40)), kind="bike",
                       body=(250, 120, 30), accent=(40, 40, 40), glider=True),
    "tractor-valley": dict(sky=((120, 190, 240), (230, 245, 255)), sun=(255, 230, 100), night=False,
                           land=lambda w, h: (lambda x: h * 0.6 + h * 0.08 * math.sin(x / w * 4 + 1)),
                           ground=((110, 180, 60), (60, 120, 30)), kind="tractor",
                           body=(200, 40, 30), accent=(250, 220, 90)),
    "rally-dunes": dict(sky=((250, 190, 90), (255, 235, 180)), sun=(255, 255, 230), night=False,
                        land=lambda w, h: (lambda x: h * 0.6 + h * 0.1 * math.sin(x / w * 7)),
                        ground=((235, 200, 120), (200, 150, 70)), kind="car",
                        body=(30, 140, 80), accent=(240, 240, 240)),
    "bus-route-9": dict(sky=((150, 200, 240), (235, 240, 250)), sun=(255, 240, 170), night=False,
                        land=lambda w, h: (lambda x: h * 0.72), ground=((120, 120, 130), (80, 80, 90)),
                        kind="bus", body=(250, 170, 20), accent=(50, 50, 50), city=True),
    "jet-ski-rush": dict(sky=((40, 160, 220), (160, 225, 250)), sun=(255, 245, 150), night=False,
                         land=lambda w, h: (lambda x: h * 0.66 + 3 * math.sin(x / 5)),
                         ground=((20, 150, 200), (10, 70, 140)), kind="boat",
                         body=(240, 240, 245), accent=(230, 60, 40)),
    "tiny-trains": dict(sky=((200, 120, 200), (255, 210, 200)), sun=(255, 240, 210), night=False,
                        land=lambda w, h: (lambda x: h * 0.7), ground=((130, 90, 60), (90, 60, 40)),
                        kind="train", body=(40, 120, 200), accent=(220, 40, 40)),
}


def draw(name, w, h):
    s = SCENES[name]
    c = Canvas(w, h)
    c.sky(*s["sky"])
    if s["night"]:
        c.stars(len(name) * 7919, w * h // 150)
        c.disc(w * 0.78, h * 0.22, h * 0.1, s["sun"], glow=h * 0.04)
    else:
        c.disc(w * 0.8, h * 0.2, h * 0.09, s["sun"], glow=h * 0.08)
    if s.get("city"):
        for k in range(8):
            bw = w / 8
            top = h * (0.35 + 0.25 * ((k * 37) % 7) / 7)
            c.rect(k * bw + 1, top, (k + 1) * bw - 1, h * 0.72, (30, 30, 60) if s["night"] else (150, 160, 180))
            for wy in range(int(top) + 4, int(h * 0.7), 8):
                for wx in range(int(k * bw) + 4, int((k + 1) * bw) - 4, 7):
                    c.rect(wx, wy, wx + 3, wy + 4, (255, 220, 120) if s["night"] else (210, 230, 250))
    if s.get("glider"):
        for x in range(int(w * 0.15), int(w * 0.55)):
            y = int(h * 0.3 + (x - w * 0.35) ** 2 / (w * 0.4))
            c.rect(x, y, x + 1, y + max(2, h // 40), (250, 250, 250))
    c.ground(s["land"](w, h), *s["ground"])
    scale = h / 128 * 1.3
    c.vehicle(s["kind"], w * 0.45, s["land"](w, h)(w * 0.45) + (2 if s["kind"] == "boat" else 1), scale,
              s["body"], s["accent"])
    # A light frame, as an app icon has.
    for x in range(w):
        for y in (0, 1, h - 2, h - 1):
            c.put(x, y, (255, 255, 255), 0.5)
    for y in range(h):
        for x in (0, 1, w - 2, w - 1):
            c.put(x, y, (255, 255, 255), 0.5)
    return c


LISTS = {
    "list1": ["moto-canyon", "snow-sled-dash", "harbour-kart", "night-drifter", "sky-glider"],
    "list2": ["tractor-valley", "rally-dunes", "bus-route-9", "jet-ski-rush", "tiny-trains"],
}
# The house panel's two games per list.
HOUSE = {"house1": ["moto-canyon", "night-drifter"], "house2": ["rally-dunes", "jet-ski-rush"]}


def main():
    for folder, games in LISTS.items():
        for i, game in enumerate(games, 1):
            c = draw(game, 128, 128)
            png(os.path.join(OUT, folder, "icon%d.png" % i), c.w, c.h, c.p)
    for folder, games in HOUSE.items():
        for which, game in zip(("first", "second"), games):
            c = draw(game, 320, 160)
            png(os.path.join(OUT, folder, which + ".png"), c.w, c.h, c.p)


if __name__ == "__main__":
    main()
