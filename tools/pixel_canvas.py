"""A small indexed-colour canvas for drawing the program's pictures: shapes
are sampled several times per pixel, so slanted lines and curves get soft
edges in a colour of their own; no libraries beyond Python's own."""
import math
import struct
import zlib

# The 16 colours of the EGA/VGA default palette, as 8-bit RGB.
EGA = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
    (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
    (255, 85, 255), (255, 255, 85), (255, 255, 255),
]

SAMPLES = 4  # per pixel and axis


class Canvas:
    def __init__(self, width, height, background=0):
        self.width, self.height = width, height
        self.pixels = [background] * (width * height)

    def get(self, x, y):
        return self.pixels[y * self.width + x]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def fill_rect(self, x0, y0, x1, y1, colour):
        """Inclusive corners."""
        for y in range(max(0, y0), min(self.height - 1, y1) + 1):
            for x in range(max(0, x0), min(self.width - 1, x1) + 1):
                self.pixels[y * self.width + x] = colour

    def shape(self, inside, colour, edge=None, bounds=None, threshold=0.5, edge_threshold=0.2):
        """Paints the pixels whose sampled coverage by inside(x, y) is at
        least threshold in colour, and those with a smaller but visible
        coverage in edge (when given)."""
        x0, y0, x1, y1 = bounds or (0, 0, self.width - 1, self.height - 1)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width - 1, int(math.ceil(x1))), min(self.height - 1, int(math.ceil(y1)))
        n = SAMPLES
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n):
                            hits += 1
                cover = hits / (n * n)
                if cover >= threshold:
                    self.pixels[y * self.width + x] = colour
                elif edge is not None and cover >= edge_threshold:
                    self.pixels[y * self.width + x] = edge

    # Shapes in pixel coordinates (0, 0 is the top-left corner of the first pixel).
    def line(self, ax, ay, bx, by, width, colour, edge=None):
        r = width / 2
        bounds = (min(ax, bx) - r - 1, min(ay, by) - r - 1, max(ax, bx) + r + 1, max(ay, by) + r + 1)
        self.shape(lambda x, y: segment_distance(x, y, ax, ay, bx, by) <= r, colour, edge, bounds)

    def polyline(self, points, width, colour, edge=None):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            self.line(ax, ay, bx, by, width, colour, edge)

    def disc(self, cx, cy, radius, colour, edge=None):
        bounds = (cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1)
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius, colour, edge, bounds)

    def ellipse_ring(self, cx, cy, rx, ry, width, colour, edge=None):
        def inside(x, y):
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            return abs(d - 1) * min(rx, ry) <= width / 2
        bounds = (cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width)
        self.shape(inside, colour, edge, bounds)

    def arc(self, cx, cy, radius, width, start_deg, end_deg, colour, edge=None):
        """Angles counter-clockwise from the right, as on paper (y up)."""
        def inside(x, y):
            dx, dy = x - cx, cy - y
            if abs(math.hypot(dx, dy) - radius) > width / 2:
                return False
            a = math.degrees(math.atan2(dy, dx)) % 360
            s, e = start_deg % 360, end_deg % 360
            return s <= a <= e if s <= e else (a >= s or a <= e)
        bounds = (cx - radius - width, cy - radius - width, cx + radius + width, cy + radius + width)
        self.shape(inside, colour, edge, bounds)

    def polygon(self, points, colour, edge=None):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(lambda x, y: point_in_polygon(x, y, points), colour, edge,
                   (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1))

    def bitmap_text(self, font, x, y, text, colour, scale=1):
        """Text in an 8x16 font of the PC character set, scale pixels per dot."""
        for i, ch in enumerate(text):
            glyph = font[ch * 16:ch * 16 + 16] if isinstance(ch, int) else font[ord(ch) * 16:ord(ch) * 16 + 16]
            for row, bits in enumerate(glyph):
                for col in range(8):
                    if bits & (0x80 >> col):
                        self.fill_rect(x + (i * 8 + col) * scale, y + row * scale,
                                       x + (i * 8 + col + 1) * scale - 1, y + (row + 1) * scale - 1, colour)

    def blit(self, other, x, y):
        for oy in range(other.height):
            for ox in range(other.width):
                self.set(x + ox, y + oy, other.get(ox, oy))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def point_in_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def write_png(path, width, height, rgb_rows):
    """rgb_rows: height rows of width (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rgb_rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def canvas_png(path, canvas, palette, zoom=1):
    rows = []
    for y in range(canvas.height):
        row = []
        for x in range(canvas.width):
            row.extend([palette[canvas.get(x, y)]] * zoom)
        rows.extend([row] * zoom)
    write_png(path, canvas.width * zoom, canvas.height * zoom, rows)
