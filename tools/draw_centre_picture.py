"""The centre picture of the credits screen: a radio mast sending its waves
over a night sky, the BBS shack at its foot and the program's name below.
168x255 pixels in four colours: 0 black, 1 light grey, 2 white, 3 light blue."""
import math

from pixel_canvas import Canvas, segment_distance

WIDTH, HEIGHT = 168, 255
BLACK, GREY, WHITE, BLUE = 0, 1, 2, 3

# The program's name as strokes in a 1x1 letter box (x right, y down); "O"
# is a ring and the R's bowl a half ring.
LETTERS = {
    "V": [[(0, 0), (0.5, 1), (1, 0)]],
    "O": ["ring"],
    "R": [[(0, 1), (0, 0), (0.55, 0)], [(0, 0.54), (0.55, 0.54)], "bowl", [(0.45, 0.54), (1, 1)]],
    "L": [[(0, 0), (0, 1), (0.95, 1)]],
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.68), (0.78, 0.68)]],
    "N": [[(0, 1), (0, 0), (1, 1), (1, 0)]],
    "E": [[(0.95, 0), (0, 0), (0, 1), (0.95, 1)], [(0, 0.5), (0.75, 0.5)]],
}


def ring_distance(x, y, cx, cy, rx, ry):
    """About the distance from the ellipse's outline, in pixels."""
    return abs(math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def name_shape(text, x, y, w, h, gap, stroke):
    """A predicate: whether a point lies on the strokes of the name."""
    r = stroke / 2
    segments, rings = [], []
    for i, letter in enumerate(text):
        lx = x + i * (w + gap)
        # Stroke centre lines run half a stroke inside the letter box.
        def at(px, py):
            return (lx + r + px * (w - stroke), y + r + py * (h - stroke))
        for part in LETTERS[letter]:
            if part == "ring":
                rings.append((lx + w / 2, y + h / 2, w / 2 - r, h / 2 - r, None))
            elif part == "bowl":
                top, middle = at(0, 0)[1], at(0, 0.54)[1]
                ry = (middle - top) / 2
                right = at(1, 0)[0]
                rx = min(ry, right - at(0.55, 0)[0])
                rings.append((right - rx, top + ry, rx, ry, right - rx))
            else:
                pts = [at(px, py) for px, py in part]
                segments.extend(zip(pts, pts[1:]))
    def inside(px, py):
        for (ax, ay), (bx, by) in segments:
            if segment_distance(px, py, ax, ay, bx, by) <= r:
                return True
        for cx, cy, rx, ry, right_of in rings:
            if right_of is not None and px < right_of:
                continue
            if ring_distance(px, py, cx, cy, rx, ry) <= r:
                return True
        return False
    return inside


def draw(font):
    c = Canvas(WIDTH, HEIGHT, BLACK)

    # Stars, few and far between, away from the waves.
    for x, y, big in [(12, 10, True), (40, 6, False), (150, 14, True), (128, 4, False), (8, 60, False),
                      (160, 70, False), (24, 104, True), (146, 112, False), (62, 12, False), (110, 22, False),
                      (156, 40, False)]:
        c.set(x, y, WHITE if big else GREY)
        if big:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                c.set(x + dx, y + dy, GREY)

    tip_x, tip_y = 84, 36
    # Radio waves to both sides of the antenna's top.
    for n, radius in enumerate((13, 23, 33, 43, 53)):
        colour = BLUE if n < 4 else GREY
        for centre in (0, 180):
            c.arc(tip_x, tip_y, radius, 2.6, centre - 38, centre + 38, colour)

    # The lattice mast: two legs narrowing to the top, struts and cross braces.
    base_y, top_y = 180, 44
    def leg_x(side, y):  # side -1 left, +1 right
        t = (base_y - y) / (base_y - top_y)
        half = 26 * (1 - t) + 3 * t
        return tip_x + side * half
    levels = [base_y]
    y = base_y
    step = 22.0
    while y - step > top_y + 4:
        y -= step
        levels.append(y)
        step *= 0.86
    levels.append(top_y)
    for a, b in zip(levels, levels[1:]):
        c.line(leg_x(-1, a), a, leg_x(1, b), b, 1.2, GREY)
        c.line(leg_x(1, a), a, leg_x(-1, b), b, 1.2, GREY)
    for level in levels[1:]:
        c.line(leg_x(-1, level), level, leg_x(1, level), level, 1.3, GREY)
    for side in (-1, 1):
        c.line(leg_x(side, base_y), base_y, leg_x(side, top_y), top_y, 2.4, WHITE, GREY)
    # The whip and its ball on top.
    c.line(tip_x, top_y, tip_x, tip_y - 8, 1.6, WHITE)
    c.disc(tip_x, tip_y - 9, 2.4, WHITE)
    c.line(tip_x - 9, top_y + 1, tip_x + 9, top_y + 1, 1.5, WHITE)  # a short dipole
    # Guy wires.
    for side in (-1, 1):
        c.line(leg_x(side, 92), 92, tip_x + side * 80, base_y - 1, 0.9, GREY)

    # The BBS shack at the mast's foot, right of it.
    sx0, sx1, sy0, sy1 = 104, 158, 146, 180
    c.polygon([(sx0 - 4, sy0 + 1), ((sx0 + sx1) / 2, sy0 - 14), (sx1 + 4, sy0 + 1)], BLUE)
    c.fill_rect(sx0, sy0, sx1, sy1, GREY)
    c.fill_rect(sx0 + 2, sy0 + 2, sx1 - 2, sy1, BLACK)
    c.fill_rect(sx0 + 5, sy0 + 5, sx0 + 33, sy0 + 20, BLUE)  # a lit window with the sign
    c.bitmap_text(font, sx0 + 7, sy0 + 3, "BBS", WHITE)
    c.fill_rect(sx1 - 14, sy0 + 10, sx1 - 5, sy1, GREY)  # the door
    c.fill_rect(sx1 - 12, sy0 + 12, sx1 - 7, sy1, BLACK)

    # The ground.
    c.fill_rect(0, base_y + 1, WIDTH - 1, base_y + 2, GREY)

    # The name: white strokes with a light blue shadow.
    name_y = 194
    bounds = (0, name_y, WIDTH - 1, name_y + 34)
    # The right-most 8 pixels of these rows stay black: a caption of the
    # credits screen is written over them.
    c.shape(name_shape("VORLANE", 9.5, name_y + 2, 17.5, 30, 4.3, 4.4), BLUE, None, bounds)
    c.shape(name_shape("VORLANE", 8, name_y, 17.5, 30, 4.3, 4.4), WHITE, GREY, bounds)
    # And what it is for.
    text = "PACKET RADIO BBS"
    c.fill_rect(3, 234, WIDTH - 4, 234, BLUE)
    c.bitmap_text(font, (WIDTH - 8 * len(text)) // 2, 236, text, GREY)
    return c
