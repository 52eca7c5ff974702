"""Outline building blocks for the symbol font's glyphs.

Everything here works in band units: one unit is the width of one key slot of
a staff band, which the program also uses as the note-head radius. The font
generator scales band units to font units at the very end.

A contour is a list of points (x, y, on_curve) in TrueType's quadratic form:
two off-curve points in a row imply an on-curve point halfway between them, so
a run of off-curve points is a smooth quadratic B-spline. y grows upwards and
the baseline is y = 0. Ink contours run clockwise and holes counter-clockwise,
as TrueType's non-zero fill expects.
"""

import math

# Offset of the control point of a 45-degree quadratic arc: the off-curve
# points of a circle of radius r lie at r / cos(22.5 degrees), and the
# midpoints between neighbours fall exactly on the circle.
_ARC_CONTROL = 1.0 / math.cos(math.pi / 8)


def _signed_area(contour):
    area = 0.0
    for (x0, y0, _), (x1, y1, _) in zip(contour, contour[1:] + contour[:1]):
        area += x0 * y1 - x1 * y0
    return area / 2.0


def ink(contour):
    """The contour running clockwise, so that it fills."""
    return list(reversed(contour)) if _signed_area(contour) > 0 else contour


def hole(contour):
    """The contour running counter-clockwise, so that it cuts ink away."""
    return list(reversed(contour)) if _signed_area(contour) < 0 else contour


def holes(contours):
    return [hole(c) for c in contours]


def polygon(points):
    return ink([(x, y, True) for x, y in points])


def rect(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def ellipse(cx, cy, rx, ry):
    """An ellipse as eight off-curve points (one quadratic arc per 45 degrees)."""
    points = []
    for k in range(8):
        a = math.pi / 8 + k * math.pi / 4
        points.append((cx + rx * _ARC_CONTROL * math.cos(a),
                       cy + ry * _ARC_CONTROL * math.sin(a), False))
    return ink(points)


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ring(cx, cy, r_outer, r_inner):
    """A round ring: the outer disc with the inner disc cut away."""
    return [circle(cx, cy, r_outer), hole(circle(cx, cy, r_inner))]


def elliptic_ring(cx, cy, rx_outer, ry_outer, rx_inner, ry_inner):
    return [ellipse(cx, cy, rx_outer, ry_outer),
            hole(ellipse(cx, cy, rx_inner, ry_inner))]


def arc_points(cx, cy, rx, ry, a0, a1):
    """An elliptic arc from angle a0 to a1 (degrees) as contour points: its
    two ends on the curve and one control point per step of at most 45
    degrees between them."""
    steps = max(1, math.ceil(abs(a1 - a0) / 45 - 1e-9))
    step = (a1 - a0) / steps
    control = 1.0 / math.cos(math.radians(step / 2))
    points = []
    for k in range(steps + 1):
        a = math.radians(a0 + k * step)
        points.append((cx + rx * math.cos(a), cy + ry * math.sin(a), True))
        if k < steps:
            m = math.radians(a0 + (k + 0.5) * step)
            points.append((cx + rx * control * math.cos(m), cy + ry * control * math.sin(m), False))
    return points


def translate(contours, dx, dy):
    return [[(x + dx, y + dy, on) for x, y, on in c] for c in contours]


def scale(contours, k):
    """Grown k times about the origin."""
    return [[(x * k, y * k, on) for x, y, on in c] for c in contours]


def mirror_x(contours):
    """Mirrored left to right about x = 0; the winding is restored."""
    return [ink([(-x, y, on) for x, y, on in c]) if _signed_area(c) < 0
            else hole([(-x, y, on) for x, y, on in c]) for c in contours]


def rotate(contours, degrees):
    """Rotated counter-clockwise about the origin."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    return [[(x * ca - y * sa, x * sa + y * ca, on) for x, y, on in c]
            for c in contours]


def shear(contours, k):
    """Slanted: every point moves right by k times its height."""
    return [[(x + k * y, y, on) for x, y, on in c] for c in contours]


def _segments(contour):
    """The contour as quadratic segments (p0, control or None, p1)."""
    n = len(contour)
    start = next((i for i, p in enumerate(contour) if p[2]), None)
    if start is None:
        # All off-curve: every point is a control between implied midpoints.
        for i in range(n):
            a, b, c = contour[i - 1], contour[i], contour[(i + 1) % n]
            yield (((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), b[:2],
                   ((b[0] + c[0]) / 2, (b[1] + c[1]) / 2))
        return
    points = contour[start:] + contour[:start] + [contour[start]]
    current, control = points[0][:2], None
    for x, y, on in points[1:]:
        if on:
            yield current, control, (x, y)
            current, control = (x, y), None
        elif control is None:
            control = (x, y)
        else:
            middle = ((control[0] + x) / 2, (control[1] + y) / 2)
            yield current, control, middle
            current, control = middle, (x, y)


def bounds(contours):
    """The ink box (x0, y0, x1, y1): the extremes of the curves themselves,
    not of their control points."""
    xs, ys = [], []
    for c in contours:
        for p0, p1, p2 in _segments(c):
            xs += [p0[0], p2[0]]
            ys += [p0[1], p2[1]]
            if p1 is None:
                continue
            for axis, out in ((0, xs), (1, ys)):
                denominator = p0[axis] - 2 * p1[axis] + p2[axis]
                if abs(denominator) > 1e-12:
                    t = (p0[axis] - p1[axis]) / denominator
                    if 0 < t < 1:
                        out.append((1 - t) ** 2 * p0[axis] + 2 * t * (1 - t) * p1[axis] + t * t * p2[axis])
    return min(xs), min(ys), max(xs), max(ys)


# --- centrelines -----------------------------------------------------------

def cubic(p0, p1, p2, p3, n):
    """n + 1 points along a cubic Bezier curve, ends included."""
    points = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        points.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                       u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return points


def arc(cx, cy, rx, ry, a0, a1, n):
    """n + 1 points along an elliptic arc from angle a0 to a1 (degrees)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n)))
            for i in range(n + 1)]


def join(*paths):
    """Centrelines joined end to start; a shared joint point is kept once."""
    points = list(paths[0])
    for path in paths[1:]:
        if math.dist(points[-1], path[0]) < 1e-9:
            points.extend(path[1:])
        else:
            points.extend(path)
    return points


def tangents(points):
    result = []
    for i in range(len(points)):
        a = points[max(i - 1, 0)]
        b = points[min(i + 1, len(points) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1.0
        result.append((dx / length, dy / length))
    return result


def pen_widths(points, thin, thick, thick_angle):
    """Widths of a broad-nib stroke: thick where the path runs along
    thick_angle (degrees), thin where it runs across it."""
    d = (math.cos(math.radians(thick_angle)), math.sin(math.radians(thick_angle)))
    return [thin + (thick - thin) * abs(tx * d[0] + ty * d[1])
            for tx, ty in tangents(points)]


def swell(points, end, middle):
    """Widths that grow from `end` at both ends to `middle` halfway along."""
    n = len(points) - 1
    return [end + (middle - end) * math.sin(math.pi * i / n) for i in range(n + 1)]


# --- strokes ----------------------------------------------------------------

def _round_cap(centre, normal, tangent, r):
    """The off-curve points of a half circle from centre + normal * r over the
    tangent side to centre - normal * r, in 45-degree quadratic arcs."""
    points = []
    for k in range(4):
        a = math.pi / 8 + k * math.pi / 4
        cn, ct = math.cos(a), math.sin(a)
        points.append((centre[0] + r * _ARC_CONTROL * (normal[0] * cn + tangent[0] * ct),
                       centre[1] + r * _ARC_CONTROL * (normal[1] * cn + tangent[1] * ct), False))
    return points


def stroke(points, widths, caps="butt"):
    """A smooth stroke along a sampled centreline.

    The two edges are the centreline moved sideways by half the width at every
    sample; their inner samples become off-curve points, so each edge is a
    smooth quadratic spline. widths is one number or one per sample. caps is
    "butt" or "round" for both ends, or a pair (start cap, end cap).
    """
    if not isinstance(widths, (list, tuple)):
        widths = [widths] * len(points)
    start_cap, end_cap = (caps, caps) if isinstance(caps, str) else caps
    tang = tangents(points)
    normals = [(-ty, tx) for tx, ty in tang]
    left = [(p[0] + n[0] * w / 2, p[1] + n[1] * w / 2) for p, n, w in zip(points, normals, widths)]
    right = [(p[0] - n[0] * w / 2, p[1] - n[1] * w / 2) for p, n, w in zip(points, normals, widths)]

    def edge(samples):
        return ([(*samples[0], True)] + [(*s, False) for s in samples[1:-1]]
                + [(*samples[-1], True)])

    contour = edge(left)
    if end_cap == "round":
        contour += _round_cap(points[-1], normals[-1], tang[-1], widths[-1] / 2)
    contour += edge(list(reversed(right)))
    if start_cap == "round":
        back = (-tang[0][0], -tang[0][1])
        contour += _round_cap(points[0], (-normals[0][0], -normals[0][1]), back, widths[0] / 2)
    return ink(contour)


def line(p0, p1, width, caps="butt"):
    """A straight stroke of constant width from p0 to p1."""
    return stroke([p0, p1], width, caps)


def intersect(p, d, q, e):
    """Where the line p + s d meets the line q + t e."""
    det = d[0] * e[1] - d[1] * e[0]
    s = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / det
    return (p[0] + s * d[0], p[1] + s * d[1])


def polyline(points, widths):
    """A stroke along straight segments with mitred corners and butt ends;
    widths gives one width per segment, or one for all."""
    segments = len(points) - 1
    if not isinstance(widths, (list, tuple)):
        widths = [widths] * segments
    left, right = [], []
    for side, out in ((1, left), (-1, right)):
        lines = []
        for i in range(segments):
            (x0, y0), (x1, y1) = points[i], points[i + 1]
            length = math.hypot(x1 - x0, y1 - y0)
            d = ((x1 - x0) / length, (y1 - y0) / length)
            off = (-d[1] * widths[i] / 2 * side, d[0] * widths[i] / 2 * side)
            lines.append(((x0 + off[0], y0 + off[1]), d))
        out.append(lines[0][0])
        for (p, d), (q, e) in zip(lines, lines[1:]):
            out.append(intersect(p, d, q, e))
        last_p, last_d = lines[-1]
        seg = math.dist(points[-2], points[-1])
        out.append((last_p[0] + last_d[0] * seg, last_p[1] + last_d[1] * seg))
    return polygon(left + list(reversed(right)))
