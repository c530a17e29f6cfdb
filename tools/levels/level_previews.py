"""Pictures of the built level maps for review: one PNG a map and an overview of all the levels.

make_levels.py --previews ASSETS OUT runs this (the build does, after the art is made):
ASSETS is the build's asset folder, the maps in ASSETS/levels and the pictures they and
their templates name; OUT receives Level<N>.png for each map and overview.png.

A map's preview is the whole map at the game's own size (32 pixels a cell): the
backgrounds of its world side by side as the game repeats them (seen from the left wall,
without the parallax), the tile layers in their drawing order (ground, spikes, water) with
the tiles of the map's tilesets, the enemies as their standing pictures turned the way
they walk and each tagged with its kind's letter from the level drawings (upper case
walks right), and the props as the game draws them, each outlined and named: signs,
chests, the fairy with the dotted way of her potion, bridges plank by plank, rafts with
the stretch they drift over, crates, and any other object made from a template under the
template's name. The walls, the enemy-bubble limit and the magnets
are marked too.

The overview is a grid of the level table's levels, LEVELS_A_ROW to a row, each preview
scaled down into a cell of THUMB_WIDTH x THUMB_HEIGHT under its number; a level with no
map is a grey cell saying so.
"""

import json
import math
import os
import re

from PIL import Image, ImageDraw, ImageFont

CELL = 32
LEVELS_A_ROW = 5
THUMB_WIDTH, THUMB_HEIGHT = 480, 120  # one cell of the overview: its number above, the preview below
LABEL_HEIGHT = 20
FLIP_H, FLIP_V, FLIP_D = 0x80000000, 0x40000000, 0x20000000
BRIDGE_ORDER = 9  # the planks and posts the level loader lays, above the water (8)
WALL_COLOUR = (255, 255, 255, 70)
MARK_COLOUR = (255, 255, 255, 200)
PROP_COLOURS = {"Sign": (255, 220, 80), "Chest": (255, 170, 40), "Fairy": (255, 120, 230), "Bridge": (200, 140, 70),
                "WaterBlock": (90, 220, 255), "BoxPlatform": (220, 200, 160)}
PROP_NAMES = {"Sign": "sign", "Chest": "chest", "Fairy": "fairy", "Bridge": "bridge", "WaterBlock": "raft",
              "BoxPlatform": "crate"}
OTHER_COLOUR = (255, 255, 255)
ENEMY_TAG = (200, 30, 30)


class Assets:
    """The build's pictures and templates, each read once."""

    def __init__(self, root):
        self.root = root
        self.pictures = {}
        self.templates = {}
        font_file = os.path.join(root, "Fonts", "DejaVuSans-Bold.ttf")
        self.font = ImageFont.truetype(font_file, 11) if os.path.exists(font_file) else ImageFont.load_default()
        self.big_font = ImageFont.truetype(font_file, 15) if os.path.exists(font_file) else self.font

    def picture(self, path):
        """The picture at a resource path (without .png) or a file path; None when there is none."""
        if path not in self.pictures:
            file = path if path.endswith(".png") else os.path.join(self.root, path + ".png")
            self.pictures[path] = Image.open(file).convert("RGBA") if os.path.exists(file) else None
        return self.pictures[path]

    def template(self, path):
        if path not in self.templates:
            file = os.path.join(self.root, path + ".json")
            self.templates[path] = json.load(open(file)) if os.path.exists(file) else None
        return self.templates[path]

    def standing_picture(self, template_path):
        """The picture a template shows first and its drawing order: its root's sprite, or
        for an enemy its figure's ("Enemy"), looking through what the template changes
        before its base; (None, 0) without one."""
        t, picture, order = self.template(template_path), None, None
        while t is not None and (picture is None or order is None):
            for where in [t] + [t.get("set", {}).get("Enemy", {})] + t.get("children", []):
                for c in where.get("components", []):
                    if c.get("type") == "Sprite":
                        picture = picture or (self.picture(c["picture"]) if c.get("picture") else None)
                        order = c.get("sortingOrder", order)
            t = self.template(t["base"]) if "base" in t else None
        return picture, order or 0


def properties(o):
    return {p["name"]: p["value"] for p in o.get("properties", [])}


def layer_order(layer):
    return properties(layer).get("sortingOrder", 0)


class Preview:
    def __init__(self, assets, map_file, letters, origin):
        self.assets = assets
        self.origin = origin  # world x of the map's left edge, world y of its top
        self.file = map_file
        self.map = json.load(open(map_file))
        self.folder = os.path.dirname(map_file)
        self.letters = letters
        self.width = self.map["width"] * self.map["tilewidth"]
        self.height = self.map["height"] * self.map["tileheight"]
        self.image = Image.new("RGBA", (self.width, self.height), (0, 0, 0, 255))
        # Marks and names go onto a clear layer of their own, laid over the map at the end,
        # so their translucent grounds blend with it.
        self.marks_layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.marks_layer)
        self.tiles = self.tile_pictures()
        self.sprites = []  # (drawing order, picture, centre x, centre y), drawn among the tile layers
        self.overlays = []  # marks, names and ways, drawn over everything

    def objects(self, kind=None):
        for layer in self.map["layers"]:
            for o in layer.get("objects", []):
                if kind is None or o["type"] == kind:
                    yield o

    def render(self):
        self.backgrounds()
        self.marks()
        self.props()
        self.enemies()
        # Tile layers and sprites by their drawing order, as the game draws them (a raft
        # above the water, a figure above the ground); a layer before a sprite of its order.
        drawn = [(layer_order(l), 0, lambda l=l: self.tile_layer(l)) for l in self.map["layers"] if l["type"] == "tilelayer"]
        drawn += [(order, 1, lambda a=args: self.paste(*a)) for order, *args in self.sprites]
        for _, _, draw in sorted(drawn, key=lambda d: d[:2]):
            draw()
        for overlay in self.overlays:
            overlay()
        self.image.alpha_composite(self.marks_layer)
        return self.image

    # --- pictures ------------------------------------------------------------------

    def paste(self, picture, centre_x, centre_y):
        left, top = round(centre_x - picture.width / 2), round(centre_y - picture.height / 2)
        self.image.alpha_composite(picture, (left, top)) if left >= 0 and top >= 0 else self.clipped(picture, left, top)

    def place(self, picture, centre_x, centre_y, order, flip=False):
        """A sprite to draw at its order; the box of what shows of it (its clear edges left out)."""
        if flip:
            picture = picture.transpose(Image.FLIP_LEFT_RIGHT)
        self.sprites.append((order, picture, centre_x, centre_y))
        left, top = round(centre_x - picture.width / 2), round(centre_y - picture.height / 2)
        shown = picture.getchannel("A").getbbox() or (0, 0, picture.width, picture.height)
        return (left + shown[0], top + shown[1], left + shown[2], top + shown[3])

    def clipped(self, picture, left, top):
        """alpha_composite takes no place left of or above the image: cut what lies outside."""
        cut = picture.crop((max(0, -left), max(0, -top), picture.width, picture.height))
        if cut.width > 0 and cut.height > 0:
            self.image.alpha_composite(cut, (max(0, left), max(0, top)))

    def backgrounds(self):
        """Behind everything, drawn at once."""
        pictures = sorted(self.objects("Picture"), key=lambda o: properties(o).get("sortingOrder", 0))
        if pictures:
            sky = self.assets.picture(properties(pictures[0])["picture"])
            if sky is not None:
                ImageDraw.Draw(self.image).rectangle((0, 0, self.width, self.height), fill=sky.getpixel((0, 0)))
        for o in pictures:
            picture = self.assets.picture(properties(o)["picture"])
            if picture is None:
                continue
            picture = picture.resize((round(o["width"]), round(o["height"])), Image.NEAREST)
            x = o["x"] - math.ceil(o["x"] / picture.width) * picture.width  # repeated from the left edge on
            while x < self.width:
                self.paste(picture, x + picture.width / 2, o["y"] + picture.height / 2)
                x += picture.width

    # --- tiles ---------------------------------------------------------------------

    def tile_pictures(self):
        """Each tile id of the map's tilesets and its picture."""
        out = {}
        for ts in self.map["tilesets"]:
            first = ts["firstgid"]
            if "image" in ts:
                file = os.path.normpath(os.path.join(self.folder, ts["image"]))
                sheet = self.assets.picture(file)
                if sheet is None:
                    raise SystemExit("%s: its tileset %s has no picture %s" % (self.file, ts.get("name"), file))
                w, h = ts["tilewidth"], ts["tileheight"]
                margin, spacing = ts.get("margin", 0), ts.get("spacing", 0)
                for i in range(ts["tilecount"]):
                    col, row = i % ts["columns"], i // ts["columns"]
                    x, y = margin + col * (w + spacing), margin + row * (h + spacing)
                    out[first + i] = sheet.crop((x, y, x + w, y + h))
            for tile in ts.get("tiles", []):
                if "image" in tile:
                    out[first + tile["id"]] = self.assets.picture(os.path.normpath(os.path.join(self.folder, tile["image"])))
        return out

    def tile_layer(self, layer):
        w, h = self.map["tilewidth"], self.map["tileheight"]
        for i, gid in enumerate(layer["data"]):
            picture = self.tiles.get(gid & ~(FLIP_H | FLIP_V | FLIP_D))
            if not gid or picture is None:
                continue
            if gid & FLIP_H:
                picture = picture.transpose(Image.FLIP_LEFT_RIGHT)
            if gid & FLIP_V:
                picture = picture.transpose(Image.FLIP_TOP_BOTTOM)
            column, row = i % layer["width"], i // layer["width"]
            # A tile smaller than its cell stands on the cell's bottom, as the editor draws it.
            self.image.alpha_composite(picture, (column * w, (row + 1) * h - picture.height))

    # --- objects -------------------------------------------------------------------

    def marks(self):
        self.overlays.append(self.walls_and_markers)

    def walls_and_markers(self):
        for o in self.objects("Splitter"):
            top = max(0, o["y"])
            self.draw.rectangle((o["x"], top, o["x"] + o["width"] - 1, o["y"] + o["height"]), outline=WALL_COLOUR)
        for o in self.objects("Marker"):
            x, y = o["x"], o["y"]
            if o["name"] == "EnemyBubbleLimit":
                for dx in range(0, self.width, 12):
                    self.draw.line((dx, y, dx + 6, y), fill=MARK_COLOUR)
                self.caption(4, y - 13, "bubble limit", MARK_COLOUR)
            else:
                self.draw.ellipse((x - 6, y - 6, x + 6, y + 6), outline=MARK_COLOUR, width=2)
                self.caption(x + 8, y - 6, "magnet" if o["name"] == "BubbleMagnet" else "enemy magnet", MARK_COLOUR)

    def label(self, box, text, colour):
        self.overlays.append(lambda: self.named_box(box, text, colour))

    def named_box(self, box, text, colour):
        left, top, right, _ = box
        self.draw.rectangle(box, outline=colour)
        self.caption((left + right - self.draw.textlength(text, font=self.assets.font)) / 2, top - 13, text, colour)

    def caption(self, x, y, text, colour):
        """Text on a dark ground, readable over any sky."""
        tw = self.draw.textlength(text, font=self.assets.font)
        self.draw.rectangle((x - 2, y - 1, x + tw + 2, y + 12), fill=(0, 0, 0, 160))
        self.draw.text((x, y), text, fill=colour, font=self.assets.font)

    def props(self):
        """The props, and any other object made from a template that is not an enemy, under
        its template's name."""
        for o in self.objects():
            kind = o["type"].rsplit("/", 1)[-1]
            other = o["type"].startswith("Prefabs/") and kind not in PROP_NAMES and kind not in self.letters
            if kind not in PROP_NAMES and not other:
                continue
            colour = PROP_COLOURS.get(kind, OTHER_COLOUR)
            if kind == "Bridge":
                self.bridge(o, colour)
                continue
            picture, order = self.assets.standing_picture(o["type"])
            box = self.place(picture or self.missing(), o["x"], o["y"], order)
            self.label(box, PROP_NAMES.get(kind, kind), colour)
            values = properties(o)
            if kind == "Fairy":
                self.overlays.append(lambda o=o, v=values, c=colour: self.fairy_way(o, v, c))
            if kind == "WaterBlock":
                self.overlays.append(lambda o=o, v=values, c=colour, b=box: self.raft_way(o, v, c, b))

    def bridge(self, o, colour):
        plank, post = self.assets.picture("Sprites/Objects/BridgeBlock"), self.assets.picture("Sprites/Objects/BridgePost")
        cells = round(o["width"] / CELL)
        for i in range(cells):
            if plank is not None:
                self.place(plank, o["x"] + (i + 0.5) * CELL, o["y"] + plank.height / 2, BRIDGE_ORDER)
        for x in (o["x"], o["x"] + o["width"]):
            if post is not None:
                self.place(post, x, o["y"] - 0.17 * CELL, BRIDGE_ORDER)
        self.label((o["x"], o["y"] - 8, o["x"] + o["width"], o["y"] + 14), "bridge", colour)

    def world_to_map(self, text):
        """A position field ("x, y, 0" in world units) in map pixels."""
        x, y = [float(v) for v in text.split(",")[:2]]
        left, top = self.origin
        return (x - left) * CELL, (top - y) * CELL

    def fairy_way(self, o, values, colour):
        points = [(o["x"], o["y"])] + [self.world_to_map(values[k]) for k in ("endPotition", "finalPotition") if k in values]
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            steps = max(1, int(math.hypot(x2 - x1, y2 - y1) / 10))
            for s in range(steps + 1):
                x, y = x1 + (x2 - x1) * s / steps, y1 + (y2 - y1) * s / steps
                self.draw.ellipse((x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=colour)
        if len(points) > 1:
            x, y = points[1]
            self.caption(x + 5, y - 6, "potion falls", colour)

    def raft_way(self, o, values, colour, box):
        if "StartPositionX" not in values or "EndPositionX" not in values:
            return
        left = self.origin[0]
        start, end = (values["StartPositionX"] - left) * CELL, (values["EndPositionX"] - left) * CELL
        y = box[3] + 3
        self.draw.line((end, y, start, y), fill=colour, width=1)
        self.draw.polygon([(end, y), (end + 5, y - 3), (end + 5, y + 3)], fill=colour)

    def missing(self):
        """A mark for an object whose picture the build does not have."""
        picture = Image.new("RGBA", (CELL, CELL), (255, 0, 255, 160))
        ImageDraw.Draw(picture).text((4, 10), "?", fill=(255, 255, 255, 255), font=self.assets.font)
        return picture

    def enemies(self):
        for o in self.objects():
            kind = o["type"].rsplit("/", 1)[-1]
            if not o["type"].startswith("Prefabs/Characters/") or kind not in self.letters:
                continue
            right = properties(o).get("Enemy/MoveSpeed", -1) > 0
            letter = self.letters[kind].upper() if right else self.letters[kind]
            picture, order = self.assets.standing_picture(o["type"])
            left, top, r, _ = self.place(picture or self.missing(), o["x"], o["y"], order, flip=right)
            self.overlays.append(lambda x=(left + r) / 2, top=top, letter=letter: self.tag(x, top, letter))

    def tag(self, x, top, letter):
        self.draw.rectangle((x - 7, top - 15, x + 7, top - 1), fill=ENEMY_TAG, outline=(255, 255, 255))
        tw = self.draw.textlength(letter, font=self.assets.font)
        self.draw.text((x - tw / 2, top - 14), letter, fill=(255, 255, 255), font=self.assets.font)


def level_number(file_name):
    m = re.fullmatch(r"Level([1-9]\d*)\.tmj", file_name)
    return int(m.group(1)) if m else None


def overview(assets, previews, numbers):
    """The grid of every level of the table; `previews` maps a number to its picture."""
    rows = math.ceil(len(numbers) / LEVELS_A_ROW)
    cell_h = LABEL_HEIGHT + THUMB_HEIGHT
    sheet = Image.new("RGBA", (LEVELS_A_ROW * THUMB_WIDTH, rows * cell_h), (24, 24, 28, 255))
    draw = ImageDraw.Draw(sheet)
    for i, n in enumerate(numbers):
        x, y = (i % LEVELS_A_ROW) * THUMB_WIDTH, (i // LEVELS_A_ROW) * cell_h
        draw.text((x + 6, y + 2), "Level %d" % n, fill=(255, 255, 255), font=assets.big_font)
        area = (x + 2, y + LABEL_HEIGHT, x + THUMB_WIDTH - 2, y + cell_h - 2)
        picture = previews.get(n)
        if picture is None:
            draw.rectangle(area, fill=(70, 70, 70), outline=(140, 140, 140))
            text = "not built yet"
            tw = draw.textlength(text, font=assets.big_font)
            draw.text(((area[0] + area[2] - tw) / 2, (area[1] + area[3]) / 2 - 8), text, fill=(200, 200, 200),
                      font=assets.big_font)
            continue
        scale = min((area[2] - area[0]) / picture.width, (area[3] - area[1]) / picture.height)
        thumb = picture.resize((max(1, round(picture.width * scale)), max(1, round(picture.height * scale))),
                               Image.LANCZOS)
        sheet.alpha_composite(thumb, (area[0], area[1]))
    return sheet


def write_previews(assets_root, out, numbers, letters, origin):
    """Level<N>.png for each map in assets_root/levels and overview.png, into `out`;
    `numbers` are the level table's levels, `letters` each enemy kind's letter, `origin`
    the world position of a map's top left corner."""
    os.makedirs(out, exist_ok=True)
    assets = Assets(assets_root)
    folder = os.path.join(assets_root, "levels")
    previews = {}
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        n = level_number(name)
        if n is not None:
            previews[n] = Preview(assets, os.path.join(folder, name), letters, origin).render()
            previews[n].save(os.path.join(out, "Level%d.png" % n))
    for name in os.listdir(out):  # previews of maps since removed
        n = level_number(name.replace(".png", ".tmj"))
        if n is not None and n not in previews:
            os.remove(os.path.join(out, name))
    overview(assets, previews, numbers).save(os.path.join(out, "overview.png"))
    return sorted(previews)
