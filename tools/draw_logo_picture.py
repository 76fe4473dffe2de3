"""The logo picture: the last screen of a run, 80x25 text cells in the PC
character set. The big name is drawn in half blocks (two square pixels per
cell, one above the other); the rows from 22 on stay empty for the prompt."""
from pixel_canvas import Canvas

COLUMNS, ROWS = 80, 25
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = range(8, 16)

FULL, UPPER, LOWER = 0xDB, 0xDF, 0xDC

BIG_LETTERS = {
    "V": ["##....##", "##....##", "##....##", "##....##", "##....##", "##....##",
          "###..###", ".##..##.", ".######.", "..####..", "..####..", "...##..."],
    "O": ["..####..", ".######.", "###..###", "##....##", "##....##", "##....##",
          "##....##", "##....##", "##....##", "###..###", ".######.", "..####.."],
    "R": ["######..", "#######.", "##...###", "##....##", "##...###", "#######.",
          "######..", "##.###..", "##..###.", "##...##.", "##...###", "##....##"],
    "L": ["##......", "##......", "##......", "##......", "##......", "##......",
          "##......", "##......", "##......", "##......", "########", "########"],
    "A": ["...##...", "..####..", ".######.", "###..###", "##....##", "##....##",
          "########", "########", "##....##", "##....##", "##....##", "##....##"],
    "N": ["##....##", "###...##", "####..##", "####..##", "##.##.##", "##.##.##",
          "##.##.##", "##..####", "##..####", "##...###", "##....##", "##....##"],
    "E": ["########", "########", "##......", "##......", "##......", "#######.",
          "#######.", "##......", "##......", "##......", "########", "########"],
}


class Logo:
    def __init__(self):
        # Pixels, two per cell vertically; text cells laid over them.
        self.pixels = [[BLACK] * COLUMNS for _ in range(ROWS * 2)]
        self.text = {}

    def pixel(self, x, y, colour):
        if 0 <= x < COLUMNS and 0 <= y < ROWS * 2:
            self.pixels[y][x] = colour

    def write(self, column, row, text, attribute):
        for i, ch in enumerate(text.encode("latin-1") if isinstance(text, str) else text):
            self.text[(column + i, row)] = (ch, attribute)

    def centred(self, row, text, attribute):
        self.write((COLUMNS - len(text)) // 2, row, text, attribute)

    def cells(self):
        out = bytearray()
        for row in range(ROWS):
            for column in range(COLUMNS):
                if (column, row) in self.text:
                    out += bytes(self.text[(column, row)])
                    continue
                top, bottom = self.pixels[2 * row][column], self.pixels[2 * row + 1][column]
                out += bytes(half_block_cell(top, bottom))
        return bytes(out)


def half_block_cell(top, bottom):
    """A cell showing two pixels. Backgrounds have only the dark colours 0 to 7
    (bit 7 of the attribute blinks), so a light colour is a foreground."""
    if top == bottom:
        return (0x20, top << 4 | GREY) if top <= 7 else (FULL, top)
    if bottom <= 7:
        return (UPPER, bottom << 4 | top)
    if top <= 7:
        return (LOWER, top << 4 | bottom)
    return (UPPER, (bottom & 7) << 4 | top)


def draw():
    logo = Logo()
    # The name: a colour per text row, a blue shadow one pixel right and down.
    name = "VORLANE"
    left, top = 6, 2  # pixels
    colours = [WHITE, WHITE, LIGHT_CYAN, LIGHT_CYAN, LIGHT_CYAN, LIGHT_CYAN,
               LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE, LIGHT_BLUE]
    for layer in ("shadow", "letter"):
        for i, letter in enumerate(name):
            for y, line in enumerate(BIG_LETTERS[letter]):
                for x, dot in enumerate(line):
                    if dot != "#":
                        continue
                    px, py = left + i * 10 + x, top + y
                    if layer == "shadow":
                        logo.pixel(px + 1, py + 1, BLUE)
                    else:
                        logo.pixel(px, py, colours[y])

    # A radio mast on the left: an A-frame pylon sending its waves.
    icon = Canvas(COLUMNS, ROWS * 2)
    tip_x, tip_y = 10.5, 22.5
    for radius, colour in ((5, LIGHT_CYAN), (9.5, LIGHT_BLUE)):
        for centre in (0, 180):
            icon.arc(tip_x, tip_y, radius, 2.2, centre - 42, centre + 42, colour)
    icon.polyline([(4.5, 39), (tip_x, tip_y + 2), (16.5, 39)], 1.7, GREY)
    icon.line(6.8, 33, 14.2, 33, 1.6, GREY)
    icon.line(8.6, 28, 12.4, 28, 1.4, GREY)
    icon.disc(tip_x, tip_y, 2, WHITE)
    for y in range(icon.height):
        for x in range(icon.width):
            if icon.get(x, y) != BLACK:
                logo.pixel(x, y, icon.get(x, y))
    for x in range(1, 21):
        logo.pixel(x, 39, DARK_GREY)

    # The words.
    logo.write(26, 10, "Vorlane 2.0", WHITE)
    logo.write(38, 10, "for FBB version 7.00x (DOS)", GREY)
    logo.write(26, 12, "Sorts and compacts YAPPLBL.DAT, describes", LIGHT_CYAN)
    logo.write(26, 13, "every file of the download area and writes", LIGHT_CYAN)
    logo.write(26, 14, "one plain-text file list for the users.", LIGHT_CYAN)
    logo.write(26, 16, "\xFE", YELLOW)
    logo.write(28, 16, "73 de Vorlane - see you on the air!", YELLOW)
    logo.write(22, 19, "\xC4" * (COLUMNS - 24), BLUE)
    return logo
