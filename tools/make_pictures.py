#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Vonel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws Vonel's pictures into resources/pictures/.

Every picture is made from this file alone, plus the Emmentaler music font for the
two clefs: the notes, accidentals, cursor and icons are pixel maps written below,
and the wood is procedural noise with a fixed seed, so a run gives the same files.

    /usr/bin/python3 tools/make_pictures.py [--preview DIR]

--preview also writes, into DIR, the staff panel with the clefs and a few notes at
the places the window gives them, at 100 % and enlarged, to check the alignment.
"""

import argparse
import glob
import os
import sys

import numpy as np
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, os.pardir, "resources", "pictures")

# Emmentaler as Debian's lilypond-fonts package installs it. The smallest optical size
# has the heaviest strokes relative to its size, which survives best at a few pixels.
FONT_GLOB = "/usr/share/lilypond/*/fonts/otf/emmentaler-11.otf"

# Staff lines are 8 pixels apart (120 twips at 15 twips per pixel).
STAFF_SPACE = 8

WHITE = (255, 255, 255)


# --------------------------------------------------------------------------- helpers

def pixel_map(rows, palette):
    """An RGBA picture from rows of characters, one character per pixel."""
    height, width = len(rows), len(rows[0])
    picture = Image.new("RGBA", (width, height))
    for y, row in enumerate(rows):
        if len(row) != width:
            raise ValueError(f"row {y} is {len(row)} wide, expected {width}: {row!r}")
        for x, ch in enumerate(row):
            picture.putpixel((x, y), palette[ch])
    return picture


INK = {
    ".": (255, 255, 255, 255),
    "#": (0, 0, 0, 255),
    "+": (128, 128, 128, 255),   # a half-covered edge pixel
    "-": (192, 192, 192, 255),   # a lightly covered edge pixel
}


def opaque(picture):
    """Black ink on an opaque white ground, as the staff pictures need."""
    ground = Image.new("RGB", picture.size, WHITE)
    ground.paste(picture, mask=picture.getchannel("A"))
    return ground


# ---------------------------------------------------------------------------- clefs

def find_font():
    found = sorted(glob.glob(FONT_GLOB))
    if not found:
        sys.exit("Emmentaler not found: install Debian's lilypond-fonts (see tools/README.md)")
    return found[-1]


def glyph_char(font_path, glyph_name):
    """The character that maps to a named glyph (the private-use codes move between releases)."""
    for code, name in TTFont(font_path).getBestCmap().items():
        if name == glyph_name:
            return chr(code)
    sys.exit(f"{font_path} has no glyph {glyph_name}")


def glyph_coverage(font_path, glyph_name, em_pixels, origin, size, oversample=16):
    """How much of each pixel a glyph covers (0..1), its origin at a point in pixels.

    The glyph is drawn `oversample` times larger and each pixel averages its block.
    In Emmentaler the em is the staff height, and a clef's origin lies on the line it names.
    """
    width, height = size
    font = ImageFont.truetype(font_path, round(em_pixels * oversample))
    big = Image.new("L", (width * oversample, height * oversample), 0)
    ImageDraw.Draw(big).text((origin[0] * oversample, origin[1] * oversample),
                             glyph_char(font_path, glyph_name), font=font, fill=255, anchor="ls")
    blocks = np.asarray(big, dtype=np.float64).reshape(height, oversample, width, oversample)
    return blocks.mean(axis=(1, 3)) / 255.0


def sharpen_coverage(coverage, low=0.12, high=0.62):
    """Stretches coverage so that strokes are solid black and only their rims stay grey.

    Plain anti-aliasing greys the thin strokes of a clef away at this size; a hard
    threshold makes it jagged. This keeps one soft rim pixel around solid strokes.
    """
    return np.clip((coverage - low) / (high - low), 0.0, 1.0)


def make_clefs():
    """31 x 105: treble clef in rows 0..57, bass clef in rows 76..104.

    The picture stands at pixel (32, 20) of the staff panel. The treble staff's second
    line from the bottom (the G line) is panel row 56, picture row 36; the bass staff's
    second line from the top (the F line) is panel row 104, picture row 84. A clef's
    origin goes to the middle of its line's pixel row.
    """
    font = find_font()
    size = (31, 105)
    # The bass clef at the staff's own size (the em is the staff, 4 spaces = 32 px): it
    # then starts on the top line, row 76. The treble clef a little smaller, so that its
    # top curl still ends in row 0 with the spiral on row 36.
    treble = glyph_coverage(font, "clefs.G", 30.5, (6.0, 36.5), size)
    bass = glyph_coverage(font, "clefs.F", 32.0, (4.0, 84.5), size)
    ink = sharpen_coverage(np.clip(treble + bass, 0.0, 1.0))
    grey = np.round(255.0 * (1.0 - ink)).astype(np.uint8)
    return Image.fromarray(grey, "L").convert("RGB")


# ---------------------------------------------------------------------- note pictures

# Stem up, 14 x 34: a filled head slanted like an engraved one in the bottom nine rows
# (rows 25..33, centre row 29) and a one-pixel stem up the right edge.
NOTE_STEM_UP = [
    ".............#",   # 0
    ".............#",
    ".............#",
    ".............#",
    ".............#",
    ".............#",   # 5
    ".............#",
    ".............#",
    ".............#",
    ".............#",
    ".............#",   # 10
    ".............#",
    ".............#",
    ".............#",
    ".............#",
    ".............#",   # 15
    ".............#",
    ".............#",
    ".............#",
    ".............#",
    ".............#",   # 20
    ".............#",
    ".............#",
    ".............#",
    ".............#",
    ".......+###+-#",   # 25
    ".....#########",
    "....##########",
    "...###########",
    "..############",   # 29: centre
    "..###########+",
    "..##########..",
    "...########...",
    "....+###+.....",   # 33
]


def make_note_stem_up():
    return opaque(pixel_map(NOTE_STEM_UP, INK))


def make_note_stem_down():
    """The stem-up picture turned half a turn: head in rows 0..8 (centre row 4), stem
    down the left edge. A half turn keeps the head's slant."""
    return make_note_stem_up().rotate(180)


# ------------------------------------------------------------------------ accidentals

# Flat, 10 x 23: stem down the left edge, bowl in rows 12..20 (centre row 16, the note).
FLAT = [
    "#.........",   # 0
    "#.........",
    "#.........",
    "#.........",
    "#.........",
    "#.........",   # 5
    "#.........",
    "#.........",
    "#.........",
    "#.........",
    "#.........",   # 10
    "#.........",
    "#..+###+..",   # 12
    "#+#######.",
    "##+...+###",
    "#......###",   # 15
    "#......###",   # 16: centre
    "#.....###+",
    "#....###+.",
    "#..+###+..",
    "#+###+....",   # 20
    "..........",
    "..........",
]

# Sharp, 11 x 26: two upright strokes over the full height, two thick bars rising to
# the right, centred (at the middle column) on rows 8 and 16.
SHARP = [
    "...#...#...",   # 0
    "...#...#...",
    "...#...#...",
    "...#...#...",
    "...#...#...",
    "...#...#..+",   # 5
    "...#...####",
    "...########",
    "+#########+",   # 8
    "########...",
    "####...#...",
    "+..#...#...",
    "...#...#...",   # 12
    "...#...#..+",
    "...#...####",
    "...########",
    "+#########+",   # 16
    "########...",
    "####...#...",
    "+..#...#...",
    "...#...#...",   # 20
    "...#...#...",
    "...#...#...",
    "...#...#...",
    "...#...#...",
    "...#...#...",   # 25
]


def make_flat():
    return opaque(pixel_map(FLAT, INK))


def make_sharp():
    return opaque(pixel_map(SHARP, INK))


# ----------------------------------------------------------------------- hand cursor

# 32 x 32, hot spot at x 12, y 1: the top of the raised index finger.
HAND = [
    "................................",   # 0
    "...........KKK..................",   # 1: fingertip, hot spot at column 12
    "..........KWWWK.................",
    "..........KWWWK.................",
    "..........KWWWK.................",
    "..........KWWWK.................",   # 5
    "..........KWWWK.................",
    "..........KWWWKKK...............",
    "..........KWWWKWWKKK............",
    "..........KWWWKWWKWWKKK.........",
    "..........KWWWKWWKWWKWWK........",   # 10
    "....KKK...KWWWKWWKWWKWWGK.......",
    "...KWWWK..KWWWKWWKWWKWWGK.......",
    "...KWWWWK.KWWWWWWWWWWWWGK.......",
    "....KWWWWKKWWWWWWWWWWWWGK.......",
    ".....KWWWWKWWWWWWWWWWWWGK.......",   # 15
    "......KWWWWWWWWWWWWWWWWGK.......",
    ".......KWWWWWWWWWWWWWWWGK.......",
    "........KWWWWWWWWWWWWWWGK.......",
    ".........KWWWWWWWWWWWWGK........",
    "..........KWWWWWWWWWWWGK........",   # 20
    "..........KWWWWWWWWWWWGK........",
    "..........KKKKKKKKKKKKKK........",
    "..........KBBBBBBBBBBBNK........",
    "..........KBBBBBBBBBBBNK........",
    "..........KBBBBBBBBBBBNK........",   # 25
    "..........KNNNNNNNNNNNNK........",
    "..........KKKKKKKKKKKKKK........",
    "................................",
    "................................",
    "................................",   # 30
    "................................",
]

HAND_COLOURS = {
    ".": (0, 0, 0, 0),
    "K": (0, 0, 0, 255),
    "W": (255, 255, 255, 255),
    "G": (192, 192, 192, 255),
    "B": (0, 0, 255, 255),
    "N": (0, 0, 128, 255),
}


def make_hand_cursor():
    return pixel_map(HAND, HAND_COLOURS)


# ----------------------------------------------------------------------------- icons

ICON_COLOURS = {
    ".": (0, 0, 0, 0),
    "W": (255, 255, 255, 255),
    "L": (192, 192, 192, 255),   # light grey between white keys
    "D": (128, 128, 128, 255),   # grey rim around the octave
    "K": (0, 0, 0, 255),
}


def keyboard_rows(size, key_width, separators, top, bottom, black_height, black_shift):
    """One octave seen from above as character rows: seven white keys, five black ones.

    `key_width` counts a key's white pixels; with `separators` a light grey line lies
    between neighbouring keys. Each black key covers the boundary after C, D, F, G, A
    and, as on a real keyboard, leans left or right of it by `black_shift`[i] pixels.
    """
    gap = 1 if separators else 0
    inner = 7 * key_width + 6 * gap
    left = (size - inner - 2) // 2
    rows = [["."] * size for _ in range(size)]
    for y in range(top, bottom + 1):
        for x in range(left, left + inner + 2):
            rows[y][x] = "D" if y in (top, bottom) or x in (left, left + inner + 1) else "W"
    # The first pixel after each white key but the last: a grey line, or the next key.
    boundaries = [left + 1 + k * (key_width + gap) - gap for k in range(1, 7)]
    if separators:
        for x in boundaries:
            for y in range(top + 1, bottom):
                rows[y][x] = "L"
    after = [boundaries[k] for k in (0, 1, 3, 4, 5)]   # C, D, F, G and A
    for x_boundary, (start, end) in zip(after, black_shift):
        for y in range(top + 1, top + 1 + black_height):
            for x in range(x_boundary + start, x_boundary + end + 1):
                rows[y][x] = "K"
    return ["".join(r) for r in rows]


def make_icon_32():
    # Two-pixel black keys: C# and F#, G# lean left, D# and A# right, as on a piano.
    lean = [(-1, 0), (0, 1), (-1, 0), (-1, 0), (0, 1)]
    return pixel_map(keyboard_rows(32, 3, True, 4, 27, 14, lean), ICON_COLOURS)


def make_icon_16():
    # Too small for lines between the white keys: the black keys alone show the octave.
    return pixel_map(keyboard_rows(16, 2, False, 2, 13, 7, [(0, 0)] * 5), ICON_COLOURS)


def draw_large_icon(grid=1024):
    """The octave of the small icons drawn as shapes on a square of `grid` pixels, for
    software centres and menus that show a large icon; see make_large_icons.

    Coordinates are in 256ths of the side. The board keeps the small icons' proportions
    (seven white keys, a grey rim, black keys 58 % down the keys, leaning like a piano's)
    with rounded corners, and each black key shows a lighter top under a dark rim.
    """
    unit = grid / 256.0

    def box(x0, y0, x1, y1):
        return [round(x0 * unit), round(y0 * unit), round(x1 * unit) - 1, round(y1 * unit) - 1]

    rim, light, black, top = (128, 128, 128), (192, 192, 192), (0, 0, 0), (56, 56, 56)
    # A transparent ground of the rim's colour, so that averaging leaves no dark fringe.
    picture = Image.new("RGBA", (grid, grid), rim + (0,))
    draw = ImageDraw.Draw(picture)
    left, right, upper, lower = 10.0, 246.0, 36.0, 220.0
    draw.rounded_rectangle(box(left, upper, right, lower), radius=round(14 * unit), fill=rim + (255,))
    border, gap = 6.0, 3.0
    inner_left, inner_right = left + border, right - border
    inner_upper, inner_lower = upper + border, lower - border
    key = (inner_right - inner_left - 6 * gap) / 7
    # The keys are cut out of the rim's inner rounded rectangle.
    keys = Image.new("RGBA", (grid, grid), light + (255,))
    keys_draw = ImageDraw.Draw(keys)
    for k in range(7):
        x = inner_left + k * (key + gap)
        keys_draw.rectangle(box(x, inner_upper, x + key, inner_lower), fill=(255, 255, 255, 255))
    inside = Image.new("L", (grid, grid), 0)
    ImageDraw.Draw(inside).rounded_rectangle(box(inner_left, inner_upper, inner_right, inner_lower),
                                             radius=round(8 * unit), fill=255)
    picture.paste(keys, mask=inside)

    def key_shape(x0, y0, x1, y1, radius, fill):
        """A rectangle with rounded lower corners: its upper ends under the board's rim."""
        draw.rounded_rectangle(box(x0, y0, x1, y1), radius=round(radius * unit), fill=fill)
        draw.rectangle(box(x0, y0, x1, (y0 + y1) / 2), fill=fill)

    black_width, black_height = 0.6 * key, 0.58 * (inner_lower - inner_upper)
    lean = [-0.12, 0.12, -0.16, 0.0, 0.16]   # C# D#, then F# G# A#, as on a piano
    for boundary, shift in zip((1, 2, 4, 5, 6), lean):
        centre = inner_left + boundary * (key + gap) - gap / 2 + shift * key
        x0, x1 = centre - black_width / 2, centre + black_width / 2
        y1 = inner_upper + black_height
        key_shape(x0, inner_upper, x1, y1, 3, black + (255,))
        key_shape(x0 + 3, inner_upper, x1 - 3, y1 - 9, 2, top + (255,))
    return picture


def make_large_icons():
    """256 x 256 and 128 x 128: the shapes drawn 4 and 8 times larger, each pixel the
    average of its block."""
    big = draw_large_icon(1024)
    return big.reduce(4), big.reduce(8)


# ------------------------------------------------------------------------------ wood

def smooth_noise(rng, shape, cells):
    """Value noise: random values on a coarse grid of `cells` (rows, columns), smoothly
    interpolated up to `shape`. Stretching the grid unevenly gives streaks."""
    height, width = shape
    coarse = rng.random((cells[0] + 3, cells[1] + 3)).astype(np.float32)
    up = Image.fromarray(coarse, "F").resize(
        (width, height), Image.BICUBIC,
        box=(1, 1, cells[1] + 1, cells[0] + 1))
    return np.asarray(up, dtype=np.float64)


def fractal_noise(rng, shape, cells, octaves, falloff=0.5):
    total = np.zeros(shape)
    amplitude, weight = 1.0, 0.0
    for _ in range(octaves):
        total += amplitude * smooth_noise(rng, shape, cells)
        weight += amplitude
        amplitude *= falloff
        cells = (cells[0] * 2, cells[1] * 2)
    return total / weight


def smoothstep(edge0, edge1, v):
    t = np.clip((v - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def streaks_along_x(specks, length):
    """Draws each speck out into a short horizontal dash (a moving average along x)."""
    padded = np.pad(specks, ((0, 0), (length // 2, length - length // 2)))
    summed = np.cumsum(padded, axis=1)
    return (summed[:, length:] - summed[:, :-length]) / length


def make_wood(width=785, height=233, seed=1957):
    """A photographic-looking board of warm brown wood with horizontal grain.

    Growth rings are level lines of a ring count that grows down the board at an
    uneven pace and is bent by slow noise; each ring darkens gradually through its late
    wood and ends in a short, soft step. Rings fade in and out, and long fibres, tonal
    bands, pores drawn out along the grain and a little photographic noise come on top.
    """
    rng = np.random.default_rng(seed)
    shape = (height, width)

    bend = fractal_noise(rng, shape, (2, 2), 3)            # slow waves of all the rings
    wobble = fractal_noise(rng, shape, (5, 9), 2)           # smaller kinks
    pace = 0.075 + 0.09 * fractal_noise(rng, (height, 1), (16, 1), 2)   # rings per row
    rings = np.cumsum(pace, axis=0) + 2.2 * (bend - 0.5) + 0.45 * (wobble - 0.5)
    phase = rings - np.floor(rings)
    late = smoothstep(0.35, 0.88, phase) * (1.0 - smoothstep(0.9, 1.0, phase))
    late *= 0.35 + 0.9 * fractal_noise(rng, shape, (4, 7), 2)

    fibres = fractal_noise(rng, shape, (height // 2, 8), 3, falloff=0.6)
    bands = fractal_noise(rng, shape, (height // 10, 3), 2)
    hairs = fractal_noise(rng, shape, (height, 16), 1)
    tone = fractal_noise(rng, shape, (2, 3), 2)
    pores = streaks_along_x((rng.random(shape) < 0.035).astype(np.float64), 9)

    shade = (0.42 * late
             + 0.30 * (fibres - 0.5)
             + 0.40 * (bands - 0.5)
             + 0.22 * (hairs - 0.5)
             - 0.35 * (tone - 0.5)
             + 0.35 * pores)
    shade = np.clip(shade + 0.30, 0.0, 1.0)[..., None]

    light = np.array([178.0, 112.0, 62.0])    # pale, warm early wood
    dark = np.array([86.0, 43.0, 18.0])       # late wood
    rgb = light * (1.0 - shade) + dark * shade
    rgb += rng.normal(0.0, 2.0, shape)[..., None]
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


# --------------------------------------------------------------------------- preview

def preview(pictures, folder):
    """The staff panel (209 x 161) as the window shows it, with a few notes placed."""
    os.makedirs(folder, exist_ok=True)

    def px(twips):   # the window rounds twips to pixels, halves to even
        return int(round(twips / 15.0))

    def panel():
        return Image.new("RGB", (px(3135), px(2415)), WHITE)

    def lines(canvas, ledgers):
        draw = ImageDraw.Draw(canvas)
        for y in (480, 600, 720, 840, 960, 1440, 1560, 1680, 1800):
            draw.line((px(360), px(y), px(2760), px(y)), fill=(0, 0, 0))
        draw.line((px(420), px(1920), px(2820), px(1920)), fill=(0, 0, 0))
        draw.line((px(360), px(480), px(360), px(1920)), fill=(0, 0, 0))
        for y in ledgers:
            draw.line((px(2040), px(y), px(2400), px(y)), fill=(0, 0, 0))

    # (name, head picture, HeadTop, accidental picture, its Top, ledger lines)
    notes = [
        ("Do1", "note_stem_down.png", 2100, None, 0, [2040, 2160]),
        ("Do#1", "note_stem_down.png", 2100, "sharp.png", 1970, [2040, 2160]),
        ("Reb1", "note_stem_down.png", 2040, "flat.png", 1850, [2040, 2160]),
        ("Fa#2", "note_stem_down.png", 1500, "sharp.png", 1370, []),
        ("Sib2", "note_stem_down.png", 1320, "flat.png", 1130, []),
        ("Do3", "note_stem_up.png", 650, None, 0, [1080]),
        ("Mib3", "note_stem_up.png", 530, "flat.png", 720, []),
        ("Sol#3", "note_stem_up.png", 410, "sharp.png", 650, []),
        ("La#4", "note_stem_up.png", -70, "sharp.png", 170, [360]),
        ("Si4", "note_stem_up.png", -130, None, 0, [360]),
    ]
    left = {"note_stem_down.png": 2100, "note_stem_up.png": 2100, "flat.png": 1920, "sharp.png": 1860}
    shots = []
    for name, head, head_top, accidental, accidental_top, ledgers in notes:
        canvas = panel()
        canvas.paste(pictures["clefs.png"], (px(480), px(300)))
        if accidental:
            canvas.paste(pictures[accidental], (px(left[accidental]), px(accidental_top)))
        canvas.paste(pictures[head], (px(left[head]), px(head_top)))
        lines(canvas, ledgers)
        shots.append(canvas)
    strip = Image.new("RGB", (sum(s.width + 4 for s in shots), shots[0].height), (220, 220, 220))
    x = 0
    for shot in shots:
        strip.paste(shot, (x, 0))
        x += shot.width + 4
    strip.save(os.path.join(folder, "staff_100.png"))
    strip.resize((strip.width * 4, strip.height * 4), Image.NEAREST).save(
        os.path.join(folder, "staff_400.png"))
    icons = Image.new("RGBA", (120, 40), (200, 160, 120, 255))
    icons.alpha_composite(pictures["icon_32.png"], (4, 4))
    icons.alpha_composite(pictures["icon_16.png"], (44, 12))
    icons.alpha_composite(pictures["hand_cursor.png"], (70, 4))
    icons.resize((icons.width * 6, icons.height * 6), Image.NEAREST).save(
        os.path.join(folder, "icons_600.png"))
    large = Image.new("RGBA", (404, 276), (200, 160, 120, 255))
    large.alpha_composite(pictures["icon_256.png"], (10, 10))
    large.alpha_composite(pictures["icon_128.png"], (270, 10))
    large.save(os.path.join(folder, "icons_large.png"))


# ------------------------------------------------------------------------------ main

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", metavar="DIR", help="also write alignment previews into DIR")
    parser.add_argument("--out", default=OUT, help="where the pictures go (resources/pictures)")
    args = parser.parse_args()

    pictures = {
        "clefs.png": make_clefs(),
        "note_stem_up.png": make_note_stem_up(),
        "note_stem_down.png": make_note_stem_down(),
        "flat.png": make_flat(),
        "sharp.png": make_sharp(),
        "hand_cursor.png": make_hand_cursor(),
        "icon_32.png": make_icon_32(),
        "icon_16.png": make_icon_16(),
    }
    pictures["icon_256.png"], pictures["icon_128.png"] = make_large_icons()
    expected = {
        "clefs.png": (31, 105), "note_stem_up.png": (14, 34), "note_stem_down.png": (14, 34),
        "flat.png": (10, 23), "sharp.png": (11, 26), "hand_cursor.png": (32, 32),
        "icon_32.png": (32, 32), "icon_16.png": (16, 16),
        "icon_256.png": (256, 256), "icon_128.png": (128, 128),
    }
    os.makedirs(args.out, exist_ok=True)
    for name, picture in pictures.items():
        if picture.size != expected[name]:
            sys.exit(f"{name} is {picture.size}, expected {expected[name]}")
        picture.save(os.path.join(args.out, name), optimize=True)

    wood = make_wood()
    wood.save(os.path.join(args.out, "wood.jpg"), quality=88, subsampling=0, optimize=True)
    print(f"wrote {len(pictures) + 1} pictures into {os.path.normpath(args.out)}")

    if args.preview:
        preview(pictures, args.preview)


if __name__ == "__main__":
    main()
