"""The four corner pictures of the credits screen, 64x64 pixels each in the
16 colours of the VGA (the colour number is the pixel). Stored in the order
1 (top right: the screen), 2 (top left: the disk), 3 (bottom right: the file
list), 4 (bottom left: the radio). Their last two rows stay black: the names
under them are written over those lines."""
from pixel_canvas import Canvas

SIZE = 64
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = range(8, 16)


def rounded_rect(c, x0, y0, x1, y1, radius, colour):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and x0 <= x <= x1 and y0 <= y <= y1
    c.shape(inside, colour, None, (x0 - 1, y0 - 1, x1 + 1, y1 + 1))


def screen(font):
    """A monitor showing the program's own main screen."""
    c = Canvas(SIZE, SIZE)
    rounded_rect(c, 3, 4, 61, 48, 5, GREY)          # the case
    rounded_rect(c, 5, 6, 59, 46, 4, WHITE)
    rounded_rect(c, 6, 7, 59, 46, 4, GREY)
    c.fill_rect(9, 10, 55, 41, DARK_GREY)           # the bezel
    c.fill_rect(10, 11, 54, 40, BLUE)               # the tube
    c.fill_rect(10, 11, 54, 12, WHITE)              # its title bar
    for y in range(14, 40, 2):                      # the striped background
        for x in range(10, 55):
            if (x + y) % 6 == 0:
                c.set(x, y, LIGHT_BLUE)
    c.fill_rect(14, 16, 31, 28, CYAN)               # the Info window
    c.fill_rect(15, 17, 30, 27, BLUE)
    for y in (19, 22, 25):
        c.fill_rect(17, y, 27, y, WHITE)
    c.fill_rect(32, 17, 33, 29, BLACK)              # its shadow
    c.fill_rect(16, 29, 33, 29, BLACK)
    for y, filled in ((17, 18), (23, 12), (29, 6)):  # three progress bars
        c.fill_rect(36, y, 52, y + 3, GREY)
        c.fill_rect(37, y + 1, 51, y + 2, BLACK)
        c.fill_rect(37, y + 1, 37 + filled - 4, y + 2, LIGHT_GREEN)
    c.fill_rect(10, 38, 54, 40, BLUE)
    c.fill_rect(12, 39, 40, 39, YELLOW)             # the bottom line
    c.fill_rect(50, 43, 55, 44, DARK_GREY)          # the knobs
    c.set(52, 43, LIGHT_GREEN)
    c.polygon([(24, 48), (40, 48), (44, 55), (20, 55)], GREY)  # the stand
    c.fill_rect(16, 55, 48, 57, DARK_GREY)
    c.fill_rect(17, 55, 47, 55, GREY)
    return c


def disk(font):
    """A 3.5-inch disk: DOS's own medium."""
    c = Canvas(SIZE, SIZE)
    c.polygon([(7, 5), (52, 5), (58, 11), (58, 58), (7, 58)], BLUE)
    c.polygon([(8, 6), (51, 6), (57, 12), (57, 57), (8, 57)], LIGHT_BLUE)
    c.polygon([(10, 8), (50, 8), (55, 13), (55, 55), (10, 55)], BLUE)
    c.fill_rect(18, 5, 46, 24, GREY)                # the metal shutter
    c.fill_rect(18, 5, 46, 5, WHITE)
    c.fill_rect(36, 8, 42, 21, DARK_GREY)           # its window onto the disk
    c.fill_rect(38, 10, 40, 19, BLACK)
    c.fill_rect(14, 31, 51, 56, WHITE)              # the label
    c.fill_rect(14, 31, 51, 34, LIGHT_RED)
    c.bitmap_text(font, 16, 35, "DOS", BLUE)
    for y in (50, 53):
        c.fill_rect(16, y, 49, y, GREY)
    c.fill_rect(10, 50, 12, 53, BLACK)              # the write-protect hole
    c.fill_rect(53, 50, 55, 53, BLACK)
    return c


def file_list(font):
    """The file list the program publishes: a page of lines under a head."""
    c = Canvas(SIZE, SIZE)
    # A second sheet behind the first.
    c.polygon([(16, 3), (52, 3), (52, 55), (16, 55)], GREY)
    # The page with its folded corner.
    c.polygon([(8, 7), (38, 7), (48, 17), (48, 60), (8, 60)], WHITE)
    c.polygon([(38, 7), (38, 17), (48, 17)], GREY)
    c.line(38.5, 7, 38.5, 17.5, 1, DARK_GREY)
    c.line(38, 17.5, 48.5, 17.5, 1, DARK_GREY)
    c.fill_rect(11, 10, 34, 13, BLUE)              # the framed head
    c.fill_rect(11, 15, 34, 15, LIGHT_BLUE)
    rows = [(20, 30, 8), (23, 24, 10), (26, 28, 6), (29, 20, 9), (32, 30, 7), (35, 26, 10),
            (38, 22, 8), (41, 30, 6), (44, 18, 9), (47, 28, 7), (50, 24, 10)]
    for y, length, size in rows:
        c.fill_rect(11, y, 11 + size, y, DARK_GREY)       # the name
        c.fill_rect(22, y, 22 + min(length - 12, 22), y, LIGHT_BLUE)  # the description
    c.fill_rect(11, 54, 45, 55, BLUE)               # the totals line
    # A pencil across the corner.
    c.line(56, 30, 36, 58, 5, YELLOW)
    c.line(56.6, 30.8, 36.6, 58.8, 1.2, BROWN)
    c.line(58, 28, 55, 32.2, 5, LIGHT_RED)
    c.polygon([(34.2, 55.6), (39.2, 59.2), (33, 61.5)], BROWN)
    c.set(33, 61, BLACK)
    c.fill_rect(0, 62, SIZE - 1, SIZE - 1, BLACK)
    return c


def radio(font):
    """A hand-held transceiver on the air."""
    c = Canvas(SIZE, SIZE)
    # Its waves, from the top of the antenna to the right.
    for n, radius in enumerate((6, 10, 14)):
        c.arc(22, 11, radius, 2.2, -42, 42, YELLOW if n < 2 else BROWN)
    c.line(20, 9, 20, 22, 3.2, DARK_GREY)           # the antenna
    c.disc(20, 9, 2.3, DARK_GREY)
    c.line(19.5, 10, 19.5, 21, 0.8, GREY)
    rounded_rect(c, 8, 20, 36, 61, 4, DARK_GREY)     # the body
    rounded_rect(c, 9, 21, 35, 60, 3, GREY)
    rounded_rect(c, 10, 22, 35, 60, 3, DARK_GREY)
    c.fill_rect(28, 17, 32, 21, BLACK)              # the knob
    c.fill_rect(29, 17, 31, 17, GREY)
    c.fill_rect(13, 25, 32, 33, BLACK)              # the display
    c.fill_rect(14, 26, 31, 32, LIGHT_GREEN)
    for x in (15, 19, 24, 28):
        c.fill_rect(x, 28, x + 2, 30, GREEN)
    c.set(22, 30, GREEN)
    for y in range(37, 47, 3):                      # the loudspeaker
        c.fill_rect(14, y, 31, y, BLACK)
    for row in range(3):                            # the keys
        for col in range(3):
            x, y = 14 + col * 6, 49 + row * 4
            c.fill_rect(x, y, x + 4, y + 2, GREY)
            c.fill_rect(x, y + 2, x + 4, y + 2, BLACK)
    c.fill_rect(4, 26, 7, 40, BLACK)                # push to talk
    c.fill_rect(5, 27, 7, 39, RED)
    # The packets it sends: little bars rising to the right.
    for i, (x, h) in enumerate(((42, 4), (47, 7), (52, 10), (57, 13))):
        c.fill_rect(x, 44 - h, x + 3, 44, LIGHT_CYAN if i % 2 == 0 else CYAN)
    c.fill_rect(40, 47, 61, 47, CYAN)
    c.fill_rect(0, 62, SIZE - 1, SIZE - 1, BLACK)
    return c


def draw_all(font):
    return [screen(font), disk(font), file_list(font), radio(font)]
