#!/usr/bin/env python3
"""Writes the placeholder pictures of assets/images/: plain shapes in flat colours, made here, one
per name the code asks for. Standard library only; the output is the same on every run.

Each entry: file name (byte for byte, full-width characters included), size in pixels, and a
style. Add a row when a screen asks for a new name, then run the script again.
"""
import hashlib
import os
import struct
import sys
import zlib

# (file name, width, height, style); "@2x" files hold twice the points' pixels.
IMAGES = [
    # Toolkit tests: the same name at two scales, a name only at 1x, full-width hyphens.
    ("placeholder-square.png", 10, 10, "fill:#ff0000"),
    ("placeholder-square@2x.png", 20, 20, "fill:#0000ff"),
    ("placeholder-only1x.png", 8, 4, "fill:#00ff00"),
    ("placeholder-photo.jpg", 12, 6, "fill:#808080"),
    # Names the screens use.
    ("bg－icon－nil.png", 60, 60, "disc:#5a5a5a"),
    ("icon_team_nil.png", 60, 60, "disc:#3c3c3c"),
    ("icon－football－moren.png", 60, 60, "disc:#6ccce6"),
    ("arrow-left7@2x.png", 24, 40, "chevron:#ffffff"),
    ("percent_bg_circle@2x.png", 200, 200, "ring:#2d2d2d"),
    ("percent_bg@2x.png", 400, 200, "frame:#2d2d2d"),
    # Playing positions of the player rows and profile screens.
    ("icon－ZhenRong－CF@2x.png", 60, 60, "disc:#d84a3a"),
    ("icon－ZhenRong－LWF@2x.png", 60, 60, "disc:#d8843a"),
    ("icon－ZhenRong－RWF@2x.png", 60, 60, "disc:#d8843a"),
    ("icon－ZhenRong－CMF@2x.png", 60, 60, "disc:#3aa860"),
    ("icon－ZhenRong－DMF@2x.png", 60, 60, "disc:#2e8a4e"),
    ("icon－ZhenRong－LB@2x.png", 60, 60, "disc:#3a6ad8"),
    ("icon－ZhenRong－CB@2x.png", 60, 60, "disc:#2e52a8"),
    ("icon－ZhenRong－RB@2x.png", 60, 60, "disc:#3a6ad8"),
    ("icon－ZhenRong－GK@2x.png", 60, 60, "disc:#e0c030"),
    # Message centre: category icons, the team-notice logo, the contacts-book bar button.
    ("news_apply_bg@2x.png", 100, 100, "disc:#3aa860"),
    ("news_join_bg@2x.png", 100, 100, "disc:#3a6ad8"),
    ("news_relevant_bg@2x.png", 100, 100, "disc:#d8843a"),
    ("news_kivora_bg@2x.png", 100, 100, "disc:#fdbc07"),
    ("news_team_bg@2x.png", 100, 100, "disc:#d84a3a"),
    ("noticeLogo@2x.png", 100, 100, "frame:#fdbc07"),
    ("dressesBook@2x.png", 44, 44, "frame:#ffffff"),
    # Tab bar: home, feed (one ASCII hyphen in its first name), discover, own page.
    ("icon－menu－kivora－negative@2x.png", 50, 50, "disc:#8c8c8c"),
    ("icon－menu－kivora－active@2x.png", 50, 50, "disc:#fdbc07"),
    ("icon－menu-zuqiuyuan－negative@2x.png", 50, 50, "ring:#8c8c8c"),
    ("icon－menu－zuqiuyuan－active@2x.png", 50, 50, "ring:#fdbc07"),
    ("icon_find_negative@2x.png", 50, 50, "frame:#8c8c8c"),
    ("icon_find_active@2x.png", 50, 50, "frame:#fdbc07"),
    ("icon－menu－me－negative@2x.png", 50, 50, "person:#8c8c8c"),
    ("icon－menu－me－active@2x.png", 50, 50, "person:#fdbc07"),
    # The app's icon, the picture of shares that name no other.
    ("icon@2x.png", 120, 120, "disc:#fdbc07"),
    # First-run guide pages.
    ("guide_1.png", 320, 568, "fill:#1f1e20"),
    ("guide_2.png", 320, 568, "fill:#2a2a2e"),
    ("guide_3.jpg", 320, 568, "fill:#35343a"),
    ("guide_4.png", 320, 568, "fill:#403f46"),
    ("guide_5.png", 320, 568, "fill:#4b4a52"),
    ("guide_6.png", 320, 568, "fill:#56555e"),
    # Contacts book and settings.
    ("icon_empty_team@2x.png", 120, 120, "disc:#4a4a4c"),
    ("icon_player_search@2x.png", 32, 32, "ring:#999999"),
    ("icon_set_zan@2x.png", 40, 40, "disc:#fdbc07"),
    ("icon_set_sugtion@2x.png", 40, 40, "disc:#6ccce6"),
    ("icon_set_clear@2x.png", 40, 40, "disc:#d0021b"),
    ("icon_set_about@2x.png", 40, 40, "disc:#c7c7c7"),
    # Home page: top buttons, guest picture, add menu, clock-in button, slider underlines, shares.
    ("icon_teamlist@2x.png", 40, 40, "frame:#ffffff"),
    ("icon_main_notice@2x.png", 44, 44, "ring:#ffffff"),
    ("nologin@2x.png", 240, 186, "disc:#3c3b3e"),
    ("addTweets@2x.png", 80, 80, "disc:#fdbc07"),
    ("main_page_newSchedule@2x.png", 80, 80, "disc:#3a6ad8"),
    ("main_page_newTweets@2x.png", 80, 80, "disc:#3aa860"),
    ("clock_active@2x.png", 80, 28, "fill:#fdbc07"),
    ("clock_nagative@2x.png", 80, 28, "fill:#5a5a5a"),
    ("icon_line_white@2x.png", 32, 1, "fill:#ffffff"),
    ("icon_line_red@2x.png", 32, 1, "fill:#e14659"),
    ("wechat_warmup@2x.png", 120, 120, "disc:#3aa860"),
    ("wechat_league@2x.png", 120, 120, "disc:#3a6ad8"),
    ("wechat_activity@2x.png", 120, 120, "disc:#d8843a"),
    # Team card on the home page: background and its three shortcuts.
    ("bg_team_info.jpg", 750, 428, "fill:#243a2c"),
    ("icon_main_players@2x.png", 48, 48, "disc:#fdbc07"),
    ("icon_main_tactical@2x.png", 48, 48, "frame:#fdbc07"),
    ("icon_main_fund@2x.png", 48, 48, "ring:#fdbc07"),
    # Schedule cards and the team drawer.
    ("icon_quicksignin@2x.png", 44, 44, "disc:#3aa860"),
    ("icon_setscore@2x.png", 44, 44, "frame:#fdbc07"),
    ("icon_signupNumber@2x.png", 28, 28, "disc:#fdbc07"),
    ("icon_attendance@2x.png", 28, 28, "ring:#fdbc07"),
    ("icon_chosen@2x.png", 32, 32, "disc:#fdbc07"),
    ("icon_switch_captain@2x.png", 32, 32, "ring:#ffffff"),
    ("icon－newaddteam@2x.png", 44, 44, "frame:#ffffff"),
]


def parse_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def pixel(style, x, y, w, h):
    """RGBA of one pixel for a style."""
    kind, _, colour = style.partition(":")
    r, g, b = parse_colour(colour)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    if kind == "fill":
        return (r, g, b, 255)
    if kind == "disc":
        inside = (x - cx) ** 2 + (y - cy) ** 2 <= (min(w, h) / 2) ** 2
        return (r, g, b, 255) if inside else (0, 0, 0, 0)
    if kind == "ring":
        d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
        outer = min(w, h) / 2
        return (r, g, b, 255) if outer * 0.8 <= d <= outer else (0, 0, 0, 0)
    if kind == "frame":
        edge = min(x, y, w - 1 - x, h - 1 - y) < max(2, min(w, h) // 20)
        return (r, g, b, 255) if edge else (r, g, b, 64)
    if kind == "person":
        # A head over shoulders.
        head = (x - cx) ** 2 + (y - h * 0.32) ** 2 <= (w * 0.18) ** 2
        body = y >= h * 0.58 and (x - cx) ** 2 + (y - h) ** 2 <= (w * 0.4) ** 2
        return (r, g, b, 255) if head or body else (0, 0, 0, 0)
    if kind == "chevron":
        # A left-pointing arrow head, three pixels thick.
        target = abs(y - cy) * (w * 0.6) / max(cy, 1) + w * 0.2
        return (r, g, b, 255) if abs(x - target) <= max(1.5, w / 12) else (0, 0, 0, 0)
    raise ValueError("unknown style " + style)


def png_bytes(width, height, style):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(style, x, y, width, height))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = os.path.join(root, "assets", "images")
    os.makedirs(out_dir, exist_ok=True)
    for name, width, height, style in IMAGES:
        # Pictures are PNG data whatever the extension; decoding goes by content.
        data = png_bytes(width, height, style)
        path = os.path.join(out_dir, name)
        with open(path, "wb") as f:
            f.write(data)
        print(f"{name}: {width}x{height} {hashlib.sha1(data).hexdigest()[:8]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
