#!/usr/bin/python3
"""Draws the notation's symbol font and writes fonts/TirvonSymbols.ttf.

Run with Debian's Python (python3-fonttools):

    /usr/bin/python3 fonts/generate_font.py [output.ttf]

The output is the same file byte for byte on every run: the glyph order is
the table order below, the timestamps are fixed and nothing is random.

How the painters use the font decides its metrics and where each glyph sits:

- A staff band's font is made 10.5 band units high by cell height, so with the
  cell equal to the em one band unit (the key-slot width, the note-head
  radius) is UNITS_PER_EM / 10.5 font units. Glyphs are drawn in band units.
- Glyphs are written with the text aligned to the baseline and centred, at a
  reference point that is the middle of their measured box (advance width by
  cell height). The baseline therefore lies halfway up the cell, ink is
  centred on the advance, and a glyph that stands for itself is centred on
  the baseline.
- Note-bound glyphs are written at the tick's line instead, so they sit above
  or below the baseline exactly where the note geometry puts the note head,
  the continuation dot, the end mark or the accordion row.
- Time runs down the page and pitch rises to the right, so the marks that
  point along time or pitch (accents, wedges, bowings, fermatas, trills and
  turns) are the usual engraved forms turned a quarter turn clockwise. Letters,
  accidentals and the navigation signs stay upright.
"""

import math
import sys
from pathlib import Path

# Running the generator leaves no byte-code cache in the source tree.
sys.dont_write_bytecode = True

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables._g_a_s_p import GASP_DOGRAY, GASP_SYMMETRIC_SMOOTHING

from outline_geometry import (arc, arc_points, bounds, circle, cubic,
                              elliptic_ring, hole, holes, ink, intersect, join,
                              line, mirror_x, pen_widths, polygon, polyline,
                              rect, ring, rotate, scale, shear, stroke,
                              swell, translate)

FAMILY = "TirvonSymbols Normal"
UNITS_PER_EM = 2100
BAND_UNIT = UNITS_PER_EM / 10.5      # 200 font units
ASCENT = UNITS_PER_EM // 2           # baseline halfway up the cell
DESCENT = UNITS_PER_EM - ASCENT
SIDE_BEARING = 0.25                  # band units of white on each side of the ink
TIMESTAMP = 3_786_912_000            # 2024-01-01 in seconds since 1904

# Stroke weights in band units; a staff space of this notation is two units.
HAIR = 0.20
LINE = 0.30
HEAVY = 0.55
DOT = 0.40                           # radius of articulation dots


def centred(contours, y=0.0):
    """The ink moved so that its box is centred on (0, y)."""
    x0, y0, x1, y1 = bounds(contours)
    return translate(contours, -(x0 + x1) / 2, y - (y0 + y1) / 2)


# --- note heads ---------------------------------------------------------------
# The heads follow the anti-aliased head geometry at a band size of one unit:
# diameter e = 2 f, the outline width added half outside and half inside;
# open normal heads hang below the tick's line, filled ones stand above it,
# the stem-level and grace heads are centred on it. Heads whose outline is
# the stem pen get a ring of HEAD_PEN.

HEAD_PEN = 0.25


def head_open_normal():
    return ring(0, -1.015625, 1.015625 + 34 / 128, 1.015625 - 34 / 128)


def head_filled_normal():
    return [circle(0, 1.0, 1.0 + 30 / 128)]


def head_open_large():
    return ring(0, -1.4, 1.4 + 34 / 128, 1.4 - 34 / 128)


def head_filled_large():
    # Standing above the tick's line, then lowered by 0.234375 units.
    return [circle(0, 1.4 - 0.234375, 1.4)]


def head_open_small(y):
    return ring(0, y, 0.7 + HEAD_PEN / 2, 0.7 - HEAD_PEN / 2)


def head_filled_small(y):
    return [circle(0, y, 0.7 + HEAD_PEN / 2)]


def head_open_stem_level():
    return ring(0, 0, 1.0 + HEAD_PEN / 2, 1.0 - HEAD_PEN / 2)


def head_filled_stem_level():
    return [circle(0, 0, 1.0 + HEAD_PEN / 2)]


def continuation_dot():
    # Inside the continuation dot's box, which spans 1/3 to 4/5 of the
    # note's square below the tick's line.
    return [circle(0, -1.25, 0.42)]


def end_mark():
    # Between the tick's line and two units above it, where the end mark's
    # box lies, the point towards the line at which the note ends.
    return [polyline([(-0.75, 2.0), (0, 0.88), (0.75, 2.0)], LINE)]


# --- accordion rows -------------------------------------------------------------
# Rows 0 to 3 take the place of a head above the tick's line, rows 4 to 6 of
# one below it. A Stradella button's note is drawn by its row's digit alone
# (its chord's other notes are not drawn), so the digits fill most of the
# square the note stands in, from just off the line to near the square's far
# edge, with strokes as strong as a head's outline. They are designed two
# units high and grown to DIGIT_HEIGHT.

DIGIT = 0.32
DIGIT_HEIGHT = 2.6
DIGIT_CLEARANCE = 0.1                # white between the tick's line and a digit


def digit_shape(digit):
    if digit == 0:
        return elliptic_ring(0, 0, 0.66, 1.0, 0.34, 0.72)
    if digit == 1:
        return [line((0.12, -1.0), (0.12, 1.0), DIGIT + 0.04),
                line((0.12, 0.9), (-0.5, 0.42), DIGIT - 0.06, ("butt", "round"))]
    if digit == 2:
        top = join(arc(0.0, 0.42, 0.54, 0.5, 165, -25, 16),
                   cubic((0.49, 0.21), (0.3, -0.15), (-0.2, -0.45), (-0.58, -0.86), 10))
        return [stroke(top, DIGIT, ("round", "butt")),
                rect(-0.62, -1.0, 0.64, -0.72)]
    if digit == 3:
        return [stroke(arc(0.0, 0.52, 0.48, 0.46, 155, -90, 18), DIGIT, ("round", "butt")),
                stroke(arc(0.0, -0.46, 0.56, 0.52, 90, -155, 20), DIGIT, ("butt", "round"))]
    if digit == 4:
        return [polyline([(0.32, 1.0), (-0.62, -0.34), (0.66, -0.34)], DIGIT),
                line((0.32, 1.0), (0.32, -1.0), DIGIT + 0.04)]
    if digit == 5:
        bowl = join([(-0.44, 0.86), (-0.5, 0.12)],
                    arc(-0.02, -0.42, 0.56, 0.56, 128, -150, 22))
        return [line((-0.44, 0.86), (0.56, 0.86), DIGIT - 0.04),
                stroke(bowl, DIGIT, ("butt", "round"))]
    if digit == 6:
        return ring(0.0, -0.44, 0.56 + DIGIT / 2, 0.56 - DIGIT / 2) + [
            stroke(cubic((0.46, 0.95), (-0.2, 1.0), (-0.6, 0.4), (-0.56, -0.42), 16), DIGIT,
                   ("round", "butt"))]
    raise ValueError(digit)


def accordion_row(digit):
    shape = centred(scale(digit_shape(digit), DIGIT_HEIGHT / 2))
    middle = DIGIT_CLEARANCE + DIGIT_HEIGHT / 2
    return translate(shape, 0, middle if digit <= 3 else -middle)


# --- key and mode signs ---------------------------------------------------------
# A ring holding the mode's letter marks a tonic on a white key, a disc with
# the letter cut out one on a black key, as the note heads do. The letters are
# built from pieces that meet without overlapping, so that cut out of the
# disc they leave no ink where two pieces cross.

MODE_RADIUS = 1.75
MODE_RING = 0.32
LETTER = 0.28


def letter_pieces(letter):
    h = 0.78                                  # half the cap height
    if letter == "I":
        return [rect(-0.15, -h, 0.15, h)]
    if letter == "L":
        return [rect(-0.52, -h, -0.52 + LETTER, h), rect(-0.52 + LETTER, -h, 0.56, -h + LETTER)]
    if letter == "M":
        a, b = 0.76, 0.76 - LETTER            # stems' outer and inner x
        v = 0.64                              # height of the diagonals' cut
        return [rect(-a, -h, -b, h), rect(b, -h, a, h),
                polygon([(-b, h), (0, -0.3 + v), (b, h), (b, h - v), (0, -0.3), (-b, h - v)])]
    if letter == "m":
        top = 0.56
        return [rect(-0.76, top - LETTER, 0.76, top)] + [
            rect(x - LETTER / 2, -top, x + LETTER / 2, top - LETTER) for x in (-0.62, 0.0, 0.62)]
    if letter == "A":
        foot, apex = 0.32, 0.13
        dx = 0.78 - apex                      # run of the outer edge
        inner_top = -h + (0.78 - foot) * (2 * h) / dx
        bar_lo, bar_hi = -0.32, -0.32 + LETTER * 0.9

        def inner_x(y):
            return (0.78 - foot) - (y + h) * dx / (2 * h)

        return [polygon([(-0.78, -h), (-apex, h), (apex, h), (0.78, -h),
                         (0.78 - foot, -h), (0, inner_top), (-(0.78 - foot), -h)]),
                polygon([(-inner_x(bar_lo), bar_lo), (inner_x(bar_lo), bar_lo),
                         (inner_x(bar_hi), bar_hi), (-inner_x(bar_hi), bar_hi)])]
    if letter in "DP":
        stem_left = -0.62
        stem = rect(stem_left, -h, stem_left + LETTER, h)
        join_x = stem_left + LETTER
        if letter == "D":
            cx, cy, rx, ry = 0.02, 0.0, 0.66, h
        else:
            cx, cy, rx, ry = -0.02, 0.3, 0.58, h - 0.3
        bowl = ([(join_x, cy + ry, True)] + arc_points(cx, cy, rx, ry, 90, -90)
                + [(join_x, cy - ry, True), (join_x, cy - ry + LETTER, True)]
                + arc_points(cx, cy, rx - LETTER - 0.04, ry - LETTER, -90, 90)
                + [(join_x, cy + ry - LETTER, True)])
        return [stem, ink(bowl)]
    if letter == "X":
        w, half = 0.78, 0.17                  # reach and half the stroke's width across
        a = ((-w, -h), (w - 2 * half, h))     # left edge of the rising stroke
        b = ((-w + 2 * half, -h), (w, h))     # its right edge
        rising = polygon([a[0], b[0], b[1], a[1]])

        def meet(p, q, r, s):
            return intersect(p, (q[0] - p[0], q[1] - p[1]), r, (s[0] - r[0], s[1] - r[1]))

        c = ((w, -h), (-w + 2 * half, h))     # edges of the falling stroke
        d = ((w - 2 * half, -h), (-w, h))
        lower = polygon([d[0], c[0], meet(*c, *b), meet(*d, *b)])
        upper = polygon([d[1], c[1], meet(*c, *a), meet(*d, *a)])
        return [rising, lower, upper]
    raise ValueError(letter)


def mode_sign(letter, black_key):
    pieces = letter_pieces(letter)
    if black_key:
        return [circle(0, 0, MODE_RADIUS)] + holes(pieces)
    return ring(0, 0, MODE_RADIUS, MODE_RADIUS - MODE_RING) + pieces


# --- articulations ----------------------------------------------------------------

def staccato():
    return [circle(0, 0, DOT)]


def stopped():
    return [line((-1.0, 0), (1.0, 0), LINE), line((0, -1.0), (0, 1.0), LINE)]


def flageolet():
    return ring(0, 0, 0.72, 0.72 - 0.24)


def accent():
    """The accent wedge opening against time: its point looks down the page."""
    return centred([polyline([(-0.9, 1.4), (0, -1.4), (0.9, 1.4)], LINE)])


def tenuto():
    return [rect(-0.18, -1.3, 0.18, 1.3)]


def marcato_right():
    """Marcato to the right of a note, its point away from the note. The same
    sign, turned, is the up-bow: both are wedges opening towards the note."""
    return centred([polyline([(-1.0, 1.2), (1.0, 0), (-1.0, -1.2)], [0.24, 0.44])])


def staccatissimo_left():
    """A wedge left of the note, pointing at it."""
    return centred([polygon([(-1.0, 0.48), (1.05, 0.06), (1.05, -0.06), (-1.0, -0.48)])])


def fermata_left():
    """A fermata left of the note: the arc opens towards it, the dot inside."""
    path = arc(1.0, 0.0, 2.05, 2.3, 90, 270, 32)
    return centred([stroke(path, swell(path, 0.14, 0.52), "round"), circle(0.55, 0, 0.44)])


def portato_left():
    return centred([rect(-0.86, -1.25, -0.5, 1.25), circle(0.55, 0, DOT)])


def downbow_left():
    """The down-bow's bracket turned to open towards a note on its right."""
    bar = 0.55
    return centred([rect(-1.15, -1.3, -1.15 + bar, 1.3),
                    rect(-1.15 + bar, 1.3 - HAIR - 0.02, 1.15, 1.3),
                    rect(-1.15 + bar, -1.3, 1.15, -1.3 + HAIR + 0.02)])


def toe():
    return centred([polyline([(-0.9, -1.0), (0, 1.0), (0.9, -1.0)], LINE)])


def heel():
    path = join([(0.95, 0.92), (0.3, 0.92)], arc(0.3, 0.0, 0.92, 0.92, 90, 270, 24),
                [(0.3, -0.92), (0.95, -0.92)])
    return centred([stroke(path, LINE)])


def repeat_dots(y):
    """Two dots across the staff, two units apart. Those after a repeat's
    start hang at the baseline, which the bar painter puts just below the
    bar line; those before its end stand clear above the bar line."""
    return [circle(-1.0, y, 0.46), circle(1.0, y, 0.46)]


# --- signs of the measure -----------------------------------------------------------

def segno():
    top = arc(0.0, 0.92, 0.95, 0.92, 5, 270, 30)
    bottom = arc(0.0, -0.92, 0.95, 0.92, 90, -175, 30)
    spine = join(top, bottom)
    return centred([stroke(spine, pen_widths(spine, 0.2, 0.52, 0)),
                    circle(top[0][0], top[0][1], 0.28), circle(bottom[-1][0], bottom[-1][1], 0.28),
                    line((-0.95, -2.3), (0.95, 2.3), 0.24),
                    circle(-1.35, -0.1, 0.32), circle(1.35, 0.1, 0.32)])


def coda():
    return (elliptic_ring(0, 0, 1.3, 1.6, 0.86, 1.4)
            + [line((0, -2.5), (0, 2.5), 0.24), line((-2.2, 0), (2.2, 0), 0.24)])


def abbreviation():
    return [line((-1.0, -1.35), (1.0, 1.35), HEAVY),
            circle(-0.95, 0.85, DOT), circle(0.95, -0.85, DOT)]


def comma():
    tail = cubic((0.3, 0.5), (0.42, -0.2), (0.1, -0.7), (-0.38, -0.98), 16)
    widths = [0.5 - 0.38 * i / 16 for i in range(17)]
    return centred([circle(0, 0.5, 0.44), stroke(tail, widths, ("butt", "round"))])


def phrase():
    return [line((-0.9, -2.5), (0.9, 2.5), 0.36)]


# --- ornaments ------------------------------------------------------------------------
# A trill is an alternation over time, so its wavy line runs down the page,
# swinging to the right towards the upper note. Like an engraved trill line it
# is drawn with a broad nib: thick where the line falls towards the upper note.

WAVE_PERIOD = 1.15
WAVE_REACH = 0.55
WAVE_THIN = 0.16
WAVE_THICK = 0.44
WAVE_NIB = -40                        # direction of the thick strokes


def wave(humps, y_top=0.0):
    """The centreline of a wavy line of `humps` swings from the left, starting
    at (-WAVE_REACH, y_top) and running down."""
    k = 0.88                          # how sharp the turns are: 1 is a zigzag
    n = humps * 24
    points = []
    for i in range(n + 1):
        phase = 2 * math.pi * humps * i / n
        swing = math.asin(k * -math.cos(phase)) / math.asin(k)
        points.append((WAVE_REACH * swing, y_top - WAVE_PERIOD * humps * i / n))
    return points


def nib(path):
    return pen_widths(path, WAVE_THIN, WAVE_THICK, WAVE_NIB)


def slide_in_curved():
    """The hook by which a slide from the lower note runs into the wave."""
    x = -WAVE_REACH
    return cubic((x - 1.05, 0.1), (x - 1.0, 0.85), (x, 0.95), (x, 0.0), 16)


def turn_out(end):
    """A turn after the wave: the line curls round to the right and up."""
    x, y = end
    return cubic((x, y), (x, y - 0.75), (x + 1.45, y - 0.8), (x + 1.35, y - 0.05), 16)


def mordent_stroke(path, hump):
    """The short stroke across the wave at the middle of hump `hump`."""
    y = path[0][1] - WAVE_PERIOD * (hump + 0.5)
    return line((-WAVE_REACH - 0.5, y), (WAVE_REACH + 0.5, y), 0.22)


def trill_line(humps, slide=None, ending=None):
    """A wavy line with an optional lead-in ("curved", "straight") and an
    optional ending ("mordent", "turn", "slide")."""
    path = wave(humps)
    extra = []
    if slide == "curved":
        path = join(slide_in_curved(), path)
    elif slide == "straight":
        extra.append(line((-WAVE_REACH - 1.2, 1.1), (-WAVE_REACH, 0.0), 0.24, "round"))
    if ending == "turn":
        path = join(path, turn_out(path[-1])[1:])
    elif ending == "slide":
        x, y = path[-1]
        path = join(path, [(x - 0.9 * i / 8, y - 1.0 * i / 8) for i in range(1, 9)])
    if ending == "mordent":
        extra.append(mordent_stroke(wave(humps), humps - 1))
    return centred([stroke(path, nib(path), "round")] + extra)


def lower_mordent():
    path = wave(2)
    return centred([stroke(path, nib(path), "round"), mordent_stroke(path, 0.5)])


def turn_lying():
    """The turn as engraved along a horizontal time line: a curl up over the
    upper note, the thick stroke down through the main note, a curl under the
    lower note."""
    path = join(cubic((-0.95, 0.0), (-2.05, 0.05), (-1.45, 1.3), (-0.55, 0.7), 16),
                cubic((-0.55, 0.7), (-0.2, 0.45), (0.2, -0.45), (0.55, -0.7), 12),
                cubic((0.55, -0.7), (1.45, -1.3), (2.05, -0.05), (0.95, 0.0), 16))
    return centred([stroke(path, pen_widths(path, 0.16, 0.48, -50)),
                    circle(path[0][0], path[0][1], 0.24), circle(path[-1][0], path[-1][1], 0.24)])


def turn():
    """The turn turned with time: its first curl swings to the upper note on
    the right, its second to the lower note on the left."""
    return rotate(turn_lying(), -90)


def turn_slashed():
    return centred(turn() + [line((-1.05, 0), (1.05, 0), 0.2)])


def shake_strokes():
    """The double stroke of a shake."""
    return centred([line((-0.8, -0.95), (-0.1, 0.95), 0.32, "round"),
                    line((0.1, -0.95), (0.8, 0.95), 0.32, "round")])


def shake_bars():
    return centred([line((-0.85, -0.55), (0.85, -0.25), 0.3, "round"),
                    line((-0.85, 0.25), (0.85, 0.55), 0.3, "round")])


def shake_tilde():
    path = [(-1.1 + 2.2 * i / 24, 0.38 * math.sin(math.pi * (-1 + 2 * i / 24))) for i in range(25)]
    return centred([stroke(path, nib(path), "round")])


def forefall():
    """A fall from the lower note before the beat: a curve coming down from
    the left into the note."""
    path = cubic((-0.95, 1.25), (-0.95, 0.0), (-0.3, -0.95), (0.85, -0.95), 20)
    return centred([stroke(path, swell(path, 0.16, 0.46), "round")])


def trill_letters():
    """The letters tr, slanted as an engraver's italic."""
    t = [line((-0.62, 1.2), (-0.62, 0.0), 0.32),
         stroke(cubic((-0.62, 0.0), (-0.62, -0.55), (-0.2, -0.6), (0.02, -0.3), 10), 0.32,
                ("butt", "round")),
         line((-1.0, 0.62), (-0.22, 0.62), 0.22)]
    r = [line((0.24, 0.78), (0.24, -0.5), 0.32),
         stroke(cubic((0.24, 0.25), (0.38, 0.7), (0.65, 0.82), (0.9, 0.7), 10), 0.24,
                ("butt", "round"))]
    return centred(shear(t + r, 0.2))


# --- accidentals --------------------------------------------------------------------

def slab(x0, x1, y, rise, thickness):
    return polygon([(x0, y), (x1, y + rise), (x1, y + rise + thickness), (x0, y + thickness)])


def sharp():
    return centred([line((-0.42, -2.0), (-0.42, 1.7), HAIR), line((0.42, -1.7), (0.42, 2.0), HAIR),
                    slab(-0.9, 0.9, -1.05, 0.5, 0.5), slab(-0.9, 0.9, 0.05, 0.5, 0.5)])


def natural():
    return centred([line((-0.5, -1.25), (-0.5, 2.1), HAIR + 0.04),
                    line((0.5, -2.1), (0.5, 1.25), HAIR + 0.04),
                    slab(-0.62, 0.62, -1.25, 0.38, 0.42), slab(-0.62, 0.62, 0.45, 0.38, 0.42)])


def flat():
    bowl = cubic((-0.45, -1.0), (0.75, -0.3), (1.5, 1.0), (-0.45, 0.75), 24)
    return centred([line((-0.45, -1.05), (-0.45, 2.45), HAIR + 0.04),
                    stroke(bowl, pen_widths(bowl, 0.14, 0.52, 90), ("butt", "butt"))])


# --- pedal and breaks -----------------------------------------------------------------

def pedal_down():
    """A pedal-down P with a serif foot."""
    stem = rect(-0.75, -1.3, -0.27, 1.3)
    bowl = ([(-0.27, 1.3, True)] + arc_points(0.1, 0.55, 0.75, 0.75, 90, -90)
            + [(-0.27, -0.2, True), (-0.27, 0.02, True)]
            + arc_points(0.05, 0.55, 0.42, 0.53, -90, 90) + [(-0.27, 1.08, True)])
    return centred([stem, ink(bowl), rect(-1.05, -1.3, 0.05, -1.1)])


def pedal_up():
    """The release: a small ring with eight spokes."""
    spokes = [line((0.68 * math.cos(a), 0.68 * math.sin(a)), (1.3 * math.cos(a), 1.3 * math.sin(a)),
                   0.24, ("butt", "round"))
              for a in (math.pi * k / 4 + math.pi / 8 for k in range(8))]
    return ring(0, 0, 0.5, 0.28) + spokes


def staff_break():
    """Go on in the next column: a stroke down the page that turns right."""
    return centred([polyline([(-0.8, 1.6), (-0.8, -0.7), (0.45, -0.7)], LINE),
                    polygon([(0.4, -0.18), (1.25, -0.7), (0.4, -1.22)])])


def notdef():
    return [rect(-1.2, -1.8, 1.2, 1.8), hole(rect(-0.95, -1.55, 0.95, 1.55)),
            line((-0.95, -1.55), (0.95, 1.55), 0.2), line((-0.95, 1.55), (0.95, -1.55), 0.2)]


# --- the glyph table ------------------------------------------------------------------
# Every character the program draws with the symbol font: code, glyph name,
# where it is used, and its outline in band units.

GLYPHS = [
    (0x20, "space", "empty labels", lambda: []),
    (0x21, "downbowLeft", "symbol downbow-l", downbow_left),
    (0x22, "shakeStrokes", "symbol shake1", shake_strokes),
    (0x23, "forefall", "symbol forefall", forefall),
    (0x24, "segno", "symbol segno", segno),
    (0x25, "abbreviation", "symbol multiply", abbreviation),
    (0x26, "coda", "symbol coda", coda),
    (0x27, "backfall", "symbol backfall", lambda: mirror_x(forefall())),
    (0x28, "fermataLeft", "symbol fermato-l", fermata_left),
    (0x29, "fermataRight", "symbol fermato-r", lambda: mirror_x(fermata_left())),
    (0x2A, "pedalUp", "pedal mark, pedal up", pedal_up),
    (0x2B, "stopped", "symbol stopped", stopped),
    (0x2C, "comma", "symbol comma", comma),
    (0x2E, "dot", "symbol t-dot; continuation dot of a sounding note", continuation_dot),
    (0x2F, "phrase", "symbol phrase", phrase),
    (0x30, "accordionRow0", "symbol acc-0; accordion note of row 0", lambda: accordion_row(0)),
    (0x31, "accordionRow1", "symbol acc-1; accordion note of row 1", lambda: accordion_row(1)),
    (0x32, "accordionRow2", "symbol acc-2; accordion note of row 2", lambda: accordion_row(2)),
    (0x33, "accordionRow3", "symbol acc-3; accordion note of row 3", lambda: accordion_row(3)),
    (0x34, "accordionRow4", "symbol acc-4; accordion note of row 4", lambda: accordion_row(4)),
    (0x35, "accordionRow5", "symbol acc-5; accordion note of row 5", lambda: accordion_row(5)),
    (0x36, "accordionRow6", "symbol acc-6; accordion note of row 6", lambda: accordion_row(6)),
    (0x37, "flat", "symbol flat", flat),
    (0x38, "natural", "symbol natural", natural),
    (0x39, "sharp", "symbol sharp", sharp),
    (0x3A, "repeatDotsBefore", "symbol repeat-end; dots of a repeat's end", lambda: repeat_dots(1.3)),
    (0x3B, "repeatDotsAfter", "symbol repeat-start; dots of a repeat's start", lambda: repeat_dots(0.0)),
    (0x3C, "wedgeLeft", "symbols marcato-l, upbow-r", lambda: mirror_x(marcato_right())),
    (0x3D, "shakeBars", "symbol shake2", shake_bars),
    (0x3E, "wedgeRight", "symbols marcato-r, upbow-l", marcato_right),
    (0x3F, "downbowRight", "symbol downbow-r; label of an unknown head or break",
     lambda: mirror_x(downbow_left())),
    (0x41, "slideUpTrill4", "symbol slideu-tr4", lambda: trill_line(4, "curved")),
    (0x42, "staffBreak", "measure break, next column", staff_break),
    (0x43, "trill", "symbol trill; measure break, next page", trill_letters),
    (0x44, "modeDoricWhite", "symbol doric on a white key", lambda: mode_sign("D", False)),
    (0x45, "modeAeolicWhite", "symbol aeolic on a white key", lambda: mode_sign("A", False)),
    (0x46, "slideDownTrill4", "symbol slided-tr4", lambda: mirror_x(trill_line(4, "curved"))),
    (0x47, "slideUpTrill4Turn", "symbol slideu-tr4-l", lambda: trill_line(4, "curved", "turn")),
    (0x48, "trill4", "symbol pralltriller4", lambda: trill_line(4)),
    (0x49, "trill2", "symbol pralltriller2", lambda: trill_line(2)),
    (0x4A, "modeIonicWhite", "symbol ionic on a white key", lambda: mode_sign("I", False)),
    (0x4B, "trill4Mordent", "symbol triller4-m", lambda: trill_line(4, ending="mordent")),
    (0x4C, "modeLydicWhite", "symbol lydic on a white key", lambda: mode_sign("L", False)),
    (0x4D, "modeMajorWhite", "symbol major on a white key", lambda: mode_sign("M", False)),
    (0x4E, "modeMinorWhite", "symbol minor on a white key", lambda: mode_sign("m", False)),
    (0x4F, "flageolet", "symbol flageolet", flageolet),
    (0x50, "pedalDown", "pedal mark, pedal down", pedal_down),
    (0x51, "headOpenLarge", "large note on a white key", head_open_large),
    (0x52, "headFilledLarge", "large note on a black key", head_filled_large),
    (0x53, "modePhrygicWhite", "symbol phrygic on a white key", lambda: mode_sign("P", False)),
    (0x54, "headOpenGrace", "grace note on a white key; held note", lambda: head_open_small(0.0)),
    (0x55, "headFilledGrace", "grace note on a black key", lambda: head_filled_small(0.0)),
    (0x56, "accent", "symbol l-accent", accent),
    (0x57, "mordent", "symbol mordent", lower_mordent),
    (0x58, "modeMixolydicWhite", "symbol mixolydic on a white key", lambda: mode_sign("X", False)),
    (0x59, "straightSlideTrill3", "symbol sslide-tr3", lambda: trill_line(3, "straight")),
    (0x5A, "turnInverted", "symbol turninv", lambda: mirror_x(turn())),
    (0x5B, "portatoLeft", "symbol portato-l", portato_left),
    (0x5C, "staccato", "symbol staccato", staccato),
    (0x5D, "portatoRight", "symbol portato-r", lambda: mirror_x(portato_left())),
    (0x5E, "toe", "symbol toe", toe),
    (0x5F, "slideUpTrill4Mordent", "symbol slideu-tr4-m", lambda: trill_line(4, "curved", "mordent")),
    (0x60, "slideDownTrill4Mordent", "symbol slided-tr4-m",
     lambda: mirror_x(trill_line(4, "curved", "mordent"))),
    (0x61, "slideUpTrill3", "symbol slideu-tr3", lambda: trill_line(3, "curved")),
    (0x62, "turn", "symbol turn", turn),
    (0x63, "heel", "symbol heel", heel),
    (0x64, "modeDoricBlack", "symbol doric on a black key", lambda: mode_sign("D", True)),
    (0x65, "modeAeolicBlack", "symbol aeolic on a black key", lambda: mode_sign("A", True)),
    (0x66, "slideDownTrill3", "symbol slided-tr3", lambda: mirror_x(trill_line(3, "curved"))),
    (0x67, "slideDownTrill4Turn", "symbol slided-tr4-l",
     lambda: mirror_x(trill_line(4, "curved", "turn"))),
    (0x68, "trill3", "symbol pralltriller3", lambda: trill_line(3)),
    (0x69, "trill3Mordent", "symbol triller3-m", lambda: trill_line(3, ending="mordent")),
    (0x6A, "modeIonicBlack", "symbol ionic on a black key", lambda: mode_sign("I", True)),
    (0x6B, "turnSlashed", "symbol turnslash", turn_slashed),
    (0x6C, "modeLydicBlack", "symbol lydic on a black key", lambda: mode_sign("L", True)),
    (0x6D, "modeMajorBlack", "symbol major on a black key", lambda: mode_sign("M", True)),
    (0x6E, "modeMinorBlack", "symbol minor on a black key", lambda: mode_sign("m", True)),
    (0x6F, "headOpen", "note on a white key; symbols t-note, key-sharp, key-flat", head_open_normal),
    (0x70, "headFilled", "note on a black key; symbols t-note, key-sharp, key-flat", head_filled_normal),
    (0x71, "headOpenSmall", "ossia note on a white key; symbol t-small", lambda: head_open_small(-0.7)),
    (0x72, "headFilledSmall", "ossia note on a black key; symbol t-small", lambda: head_filled_small(0.7)),
    (0x73, "modePhrygicBlack", "symbol phrygic on a black key", lambda: mode_sign("P", True)),
    (0x74, "headOpenStemLevel", "stem-level note on a white key", head_open_stem_level),
    (0x75, "headFilledStemLevel", "stem-level note on a black key", head_filled_stem_level),
    (0x76, "endMark", "symbol t-stop; end mark of a note", end_mark),
    (0x78, "modeMixolydicBlack", "symbol mixolydic on a black key", lambda: mode_sign("X", True)),
    (0x79, "trillSlide", "symbol tr-slide", lambda: trill_line(4, ending="slide")),
    (0x7A, "turnUp", "symbol turnup", turn_lying),
    (0x7B, "staccatissimoRight", "symbol stac-r", lambda: mirror_x(staccatissimo_left())),
    (0x7C, "tenuto", "symbol tenuto", tenuto),
    (0x7D, "staccatissimoLeft", "symbol stac-l", staccatissimo_left),
    (0x7E, "shakeTilde", "symbol shake3", shake_tilde),
]


# --- font assembly ----------------------------------------------------------------------

def to_font_units(contours):
    """Band units to font units, advance centred on the ink. Returns the
    scaled contours and the advance width."""
    if not contours:
        return [], round(2.5 * BAND_UNIT)
    x0, _, x1, _ = bounds(contours)
    advance = round((x1 - x0 + 2 * SIDE_BEARING) * BAND_UNIT)
    shift = advance / 2 - (x0 + x1) / 2 * BAND_UNIT
    scaled = []
    for c in contours:
        points = []
        for x, y, on in c:
            p = (round(x * BAND_UNIT + shift), round(y * BAND_UNIT), on)
            if not points or p[:2] != points[-1][:2]:
                points.append(p)
        if len(points) > 1 and points[0][:2] == points[-1][:2]:
            points.pop()
        scaled.append(points)
    return scaled, advance


def draw_glyph(contours):
    pen = TTGlyphPen(None)
    for c in contours:
        start = next((i for i, p in enumerate(c) if p[2]), None)
        if start is None:
            pen.qCurveTo(*[p[:2] for p in c], None)
            pen.closePath()
            continue
        c = c[start:] + c[:start]
        pen.moveTo(c[0][:2])
        pending = []
        for x, y, on in c[1:] + [c[0]]:
            if not on:
                pending.append((x, y))
            elif pending:
                pen.qCurveTo(*pending, (x, y))
                pending = []
            else:
                pen.lineTo((x, y))
        pen.closePath()
    return pen.glyph()


def build_font():
    glyph_order = [".notdef"] + [name for _, name, _, _ in GLYPHS]
    outlines = {".notdef": notdef()}
    outlines.update({name: draw() for _, name, _, draw in GLYPHS})

    glyphs, metrics = {}, {}
    for name in glyph_order:
        contours, advance = to_font_units(outlines[name])
        glyph = draw_glyph(contours)
        glyphs[name] = glyph
        metrics[name] = advance

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.updateHead(created=TIMESTAMP, modified=TIMESTAMP, fontRevision=1.0,
                       flags=0x0009, lowestRecPPEM=6)
    builder.setupGlyphOrder(glyph_order)
    builder.setupCharacterMap({code: name for code, name, _, _ in GLYPHS})
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    builder.setupHorizontalMetrics({name: (metrics[name], glyf[name].xMin if glyf[name].numberOfContours else 0)
                                    for name in glyph_order})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    builder.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": FAMILY + " 1.000",
        "fullName": FAMILY,
        "version": "Version 1.000",
        "psName": "TirvonSymbols-Normal",
        "typographicFamily": FAMILY,
        "typographicSubfamily": "Regular",
        "description": "Symbols of the Tirvon notation, drawn by fonts/generate_font.py.",
    })
    builder.setupOS2(version=4, usWeightClass=400, usWidthClass=5, fsType=0,
                     achVendID="NONE", fsSelection=0x00C0,   # REGULAR | USE_TYPO_METRICS
                     sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                     usWinAscent=ASCENT, usWinDescent=DESCENT,
                     sxHeight=round(1.1 * BAND_UNIT), sCapHeight=round(1.56 * BAND_UNIT),
                     usDefaultChar=0, usBreakChar=0x20, usMaxContext=0,
                     ulCodePageRange1=0x00000001, ulCodePageRange2=0)
    builder.setupPost(formatType=2.0, underlinePosition=-DESCENT // 2,
                      underlineThickness=round(LINE * BAND_UNIT))
    # No hinting instructions: ask for smooth grey rendering at every size.
    gasp = builder.font["gasp"] = newTable("gasp")
    gasp.gaspRange = {0xFFFF: GASP_DOGRAY | GASP_SYMMETRIC_SMOOTHING}
    return builder.font


def main():
    here = Path(__file__).resolve().parent
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else here / "TirvonSymbols.ttf"
    build_font().save(str(output))


if __name__ == "__main__":
    main()
