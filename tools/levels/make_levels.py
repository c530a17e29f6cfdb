#!/usr/bin/env python3
"""Writes the level maps assets/levels/Level<N>.tmj (Tiled JSON, CSV tile layers) from the
drawings in world1.py to world4.py and scripted.py beside it, and the broken maps the level checker's tests use.

    python3 tools/levels/make_levels.py            # the levels, into assets/levels
    python3 tools/levels/make_levels.py --fixtures # the checker's broken maps, into tests/fixtures/levels
    python3 tools/levels/make_levels.py --previews ASSETS OUT
                                                   # pictures of the built maps, for review

The previews (level_previews.py beside this script, on Debian's python3-pil) are drawn by
the build into build/level_previews once the art is made: Level<N>.png, each map whole at
the game's 32 pixels a cell with its world's tiles and backgrounds, its water and spikes,
its enemies as their standing pictures tagged with their letters below, its props outlined
and named; and overview.png, every level of the level table scaled down under its number
in a grid five levels wide, a level with no map yet shown as not built.

The drawings are the source: edit them there and run the script; the .tmj files are its
output, committed so that the game and the editor read them without this script.

A drawing is the inside of a level, between its two walls, one character a cell (32 x 32
pixels, one world unit), eleven rows from the ceiling row down. The script adds three
cells of ground outside on the left (where the Hero walks in from x -9), the walls and the
ceiling, four cells of ground outside on the right (where he walks out), the background,
and a direction changer at both ends of every stretch of ground an enemy can walk on.

  .  nothing               #  ground (Platform)       ~  water (Water)
  ^  spikes (Trap), standing on the ground below
  an enemy standing on the ground below; lower case walks left, upper case right:
  z Zombie1   y Zombie2   x Zombie3   b Barbarian1  c Barbarian2  n Barbarian3
  v Viking1   f Wolf1     w Wolf2     o Orc1        p Orc2        d Dracula1
  m Wizard2   q Ogre1     a Archer1   g Goblin1     r Dragon1     e Dragon2
  s Skeleton1 t Skeleton2 u Skeleton3
  @  the enemy-bubble magnet     *  the bubble magnet (at the cell's centre)

Props are listed beside a drawing, by the cells of the drawing (column, row), counted
from 0 at its top left:
  sign=(column, row, text)        a sign standing in that cell, on the ground below
  chests=[(column, row, ItemsType, NumberOfRewards, RewardsMultiply)]
  bridges=[(row, first, last)]    planks over the water of that row, columns first to last,
                                  from bank to bank
  fields={(column, row): {"Enemy/EnableJumbing": True, ...}}  field values of the enemy
                                  drawn in that cell, as its map properties
  fairy=dict(at=..., drop=..., away=...)  a fairy carrying a potion from `at` to `drop`
                                  (she lets it fall there) and off to `away`, all inside the map
  rafts=[(row, first, last)]      a raft drifting left over the water of that row, columns
                                  first to last (at least three), starting over at the right
  crates=[(column, row)]          a crate (a box platform) filling that cell
The scripted levels (scripted.py, and Level 10's boss in world1.py) take a few more:
  controller="Level5SceneController"  the class that runs the level on "SceneControl" in
                                  place of the plain level controller (the map property
                                  "controller")
  links={"goBridge": "/Bridge", "goArcher": "/Archer1/Enemy"}  the controller's links to
                                  objects of the map, by their scene paths (an enemy is
                                  named after its kind, so a linked kind is drawn once)
  floors=[(row, first, last)]     floors of a script: "Floor1", "Floor2", ... in this
                                  order, each its own tile layer of ground over that row's
                                  columns, hidden until the script shows it (the walk
                                  check counts them as ground: the script shows them)
  falling_bridge=(row, first, last)  a bridge, "Bridge", that a script lets fall apart: no
                                  deck, each plank its own walking surface; enemies may
                                  stand on it
  princess=(column, row)          the princess (Prefabs/Characters/Princess, "Princess"),
                                  standing in that cell; a column past the drawing's right
                                  edge stands outside the right wall
  outside_left=3, outside_right=4  cells of ground outside the walls (more for what comes
                                  in from the left, or walks off far to the right); more
                                  on the left moves the map's left edge (the map property
                                  "mapLeft")
  properties={"Main Camera/isLastLevel": True}  map properties patching the level
                                  template's objects
A sign without text, a bridge not over water from bank to bank, a raft not on water and a
fairy's leg outside the map stop the script with the level and what is wrong.

The Hero walks in on row 8 (the top of the ground is at y -2.034854, where he stands when
placed at his start position); rows 8 to 10 are the ground he starts on. Each level's "limit" is the height at which enemy bubbles stop rising (the
EnemyBubbleLimit marker), low enough in the first levels for the Hero to reach them.
"""

import functools
import json
import math
import os
import re
import sys

CELL = 32
ROWS = 11
HERO_ROW = 8  # the row whose top the Hero walks in on
OUTSIDE_LEFT = 3  # cells of ground left of the left wall
OUTSIDE_RIGHT = 4  # cells of ground right of the right wall
MAP_LEFT_X = -11.0  # world x of the map's left edge (the game's LevelMap::kMapLeft)
MAP_TOP_Y = -2.034854 + 8  # world y of the map's top edge: the Hero's ground plus eight rows
CEILING_BOTTOM = 5.0  # world y: the top of the 10-unit view with the camera at its base height 0
WORLD_FILES = ["world1", "world2", "world3", "world4", "scripted"]
LEVELS_A_WORLD = 10  # levels 1-10 are the first world, 11-20 the second, ...
# The world's background in three layers, each one picture whose left edge starts at the
# left wall and which repeats itself side by side as the camera goes (ParallaxController):
# the sky (the level picture "ImgBackground"; bubbles stop rising near its top, which is a
# little above the view's top), and the mountains and hills, standing lower so that their
# ridges show above the ground. Each world's layers follow their own share of the camera's
# motion: the farther, the more (1 would stand still on the screen).
BACKGROUND_SIZE = (640, 360)
BACKGROUND_LAYERS = [  # picture, object name, drawing order, world y of its top
    ("sky", "ImgBackground", -100, 5.625),
    ("far", "Mountains", -90, 8.75),
    ("mid", "Hills", -80, 8.75),
]
PARALLAX = {  # world: share of the camera's motion for the sky, far and mid layers
    1: (0.9, 0.7, 0.45),   # meadow: light clouds drift slowly, the hills close by
    2: (0.92, 0.65, 0.4),  # autumn forest: the dusk sky nearly still, dense woods near
    3: (0.9, 0.75, 0.5),   # snowy mountains: tall peaks far off
    4: (0.95, 0.7, 0.4),   # the castle at night: the stars hang still
}
TILESET_IMAGE = "../Sprites/Tiles/World%d/tileset.png"
# The tileset's sixteen pieces by their open sides (top, bottom, left, right), each drawn in
# TILE_VARIANTS variants, one set of sixteen after the other.
TILE_SIDES = ["C", "T", "TL", "TR", "TLR", "L", "R", "LR", "B", "BL", "BR", "BLR", "TB", "TBL", "TBR", "TBLR"]
TILE_VARIANTS = 4
TILESET_COLUMNS = 8
PROPS_FIRST_GID = len(TILE_SIDES) * TILE_VARIANTS + 1
# Pixels of the water's cells above its deadly shape: the Hero dies once he is in the
# water, not while his feet touch the bank beside it.
WATER_INSET = 8
WATER_SURFACE, WATER_DEEP, SPIKES = 0, 1, 2
PROPS = [("../Sprites/Objects/Water/surface_001.png", 32, 24), ("../Sprites/Objects/Water/deep.png", 32, 32),
         ("../Sprites/Objects/Trap.png", 32, 16)]
WATER_ANIMATION = "Animations/Controllers/Water"  # the surface rolls
PROP_FEET = 0.27  # a chest's and a sign's feet below their object's position
RAFT_CELLS = 2  # a raft's length
RAFT_BELOW_BANK = 0.28  # a raft's position below the top of its deck, which is level with the banks
ENEMIES = {"z": "Zombie1", "y": "Zombie2", "x": "Zombie3", "b": "Barbarian1", "c": "Barbarian2", "n": "Barbarian3",
           "v": "Viking1", "f": "Wolf1", "w": "Wolf2", "o": "Orc1", "p": "Orc2", "d": "Dracula1", "m": "Wizard2",
           "q": "Ogre1", "a": "Archer1", "g": "Goblin1", "r": "Dragon1", "e": "Dragon2", "s": "Skeleton1",
           "t": "Skeleton2", "u": "Skeleton3"}
ENEMY_SPEED = 1.5  # the walkers' own speed; upper case letters walk right at it
ENEMY_FEET = 0.75  # an ordinary figure's feet below its object's position
BIG_FEET = {"Barbarian3": 1.0, "Ogre1": 1.0, "Wizard2": 1.0, "Dragon1": 1.0, "Dragon2": 2.0}  # the bigger figures
PROPERTY_TYPES = {bool: "bool", int: "int", float: "float", str: "string"}
CHANGER_WIDTH = 16  # pixels: the outer half of a stretch's last cell
# What the Hero clears with a jump (5.5 units a second up at 0.9 gravity: 1.7 high, 3.7
# far), in cells, with a margin: a gap on the same height, and a gap one cell up.
JUMP_ACROSS = 3
JUMP_UP = 2

@functools.lru_cache(maxsize=None)
def tile_variant(column, row):
    """The variant of the ground piece in a cell, fixed by its position so a map comes out the
    same every time: a hash of the cell picks it among those its left and upper neighbours do
    not show, so no two cells side by side or one above the other repeat one motif."""
    taken = {tile_variant(column - 1, row) if column > 0 else None, tile_variant(column, row - 1) if row > 0 else None}
    h = (column * 0x9E3779B1 + row * 0x85EBCA77) & 0xFFFFFFFF
    h = ((h ^ (h >> 15)) * 0x2C1B3C6D) & 0xFFFFFFFF
    free = [v for v in range(TILE_VARIANTS) if v not in taken]
    return free[(h >> 13) % len(free)]


def world_of(number):
    """The world a level belongs to: its tiles, backgrounds and their parallax."""
    return (number - 1) // LEVELS_A_WORLD + 1


def enemy_counts(root):
    """The level table's enemy counts, read from the game's own table (Variables::Levels::EnemyTable)
    so that they are written down once."""
    text = open(os.path.join(root, "src", "shared", "variables.cpp")).read()
    table = text[text.index("EnemyTable()"):]
    table = table[:table.index("};")]
    return {int(n): int(c) for n, c in re.findall(r"\{(\d+),\s*(\d+)\}", table)}


def all_levels():
    """Every level's drawing, from the worlds' files beside this script and the scripted levels'."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    out = {}
    for module in WORLD_FILES:
        for number, spec in __import__(module).LEVELS.items():
            if number in out:
                raise SystemExit("Level%d is drawn twice (again in %s.py)" % (number, module))
            out[number] = spec
    return out


class Level:
    def __init__(self, number, drawing, limit, sign=None, chests=(), bridges=(), fairy=None, fields=None, rafts=(),
                 crates=(), controller=None, links=None, floors=(), falling_bridge=None, princess=None,
                 outside_left=OUTSIDE_LEFT, outside_right=OUTSIDE_RIGHT, properties=None):
        rows = [r for r in drawing.strip("\n").split("\n")]
        if len(rows) != ROWS:
            raise SystemExit("Level%d: %d rows, a drawing has %d" % (number, len(rows), ROWS))
        width = len(rows[0])
        for i, r in enumerate(rows):
            if len(r) != width:
                raise SystemExit("Level%d: row %d is %d cells wide, the first %d" % (number, i, len(r), width))
        self.number = number
        self.world = world_of(number)
        self.limit = limit
        self.sign, self.chests, self.bridges, self.fairy = sign, list(chests), list(bridges), fairy
        self.rafts, self.crates = list(rafts), list(crates)
        self.fields = dict(fields or {})
        self.controller, self.links, self.floors = controller, dict(links or {}), list(floors)
        self.falling_bridge, self.princess, self.properties = falling_bridge, princess, dict(properties or {})
        self.inner = width
        self.outside_left = outside_left
        self.first_inner = outside_left + 1
        self.width = outside_left + 1 + width + 1 + outside_right
        # The left wall stays at the same world x, however much ground lies outside it.
        self.map_left = MAP_LEFT_X - (outside_left - OUTSIDE_LEFT)
        ground = ["#" if r >= HERO_ROW else "." for r in range(ROWS)]
        self.grid = []
        for r in range(ROWS):
            left = ground[r] * (outside_left + 1)
            right = ground[r] * (1 + outside_right)
            self.grid.append(list(left + rows[r] + right))

    def at(self, column, row):
        if column < 0 or column >= self.width or row >= ROWS:
            return "#"  # the map's edges count as ground, so it shows no edge there
        if row < 0:
            return "."
        return self.grid[row][column]

    def is_ground(self, column, row):
        return self.at(column, row) == "#"

    def ground_piece(self, column, row):
        """The tileset's piece for a ground cell: its open sides, in its position's variant."""
        sides = "".join(s for s, (dc, dr) in zip("TBLR", [(0, -1), (0, 1), (-1, 0), (1, 0)])
                        if not self.is_ground(column + dc, row + dr))
        return tile_variant(column, row) * len(TILE_SIDES) + TILE_SIDES.index(sides or "C")

    def layers(self):
        ground, surface, deep, traps = [], [], [], []
        for r in range(ROWS):
            for c in range(self.width):
                ch = self.grid[r][c]
                ground.append(self.ground_piece(c, r) + 1 if ch == "#" else 0)
                below_water = self.at(c, r - 1) == "~"
                surface.append(PROPS_FIRST_GID + WATER_SURFACE if ch == "~" and not below_water else 0)
                deep.append(PROPS_FIRST_GID + WATER_DEEP if ch == "~" and below_water else 0)
                traps.append(PROPS_FIRST_GID + SPIKES if ch == "^" else 0)
        return ground, surface, deep, traps

    def floor_layers(self):
        """Each script floor's tiles, a layer's data over the whole map."""
        out = []
        for row, first, last in self.floors:
            cells = {(self.first_inner + c, row) for c in range(first, last + 1)}
            data = []
            for r in range(ROWS):
                for c in range(self.width):
                    sides = "".join(s for s, (dc, dr) in zip("TBLR", [(0, -1), (0, 1), (-1, 0), (1, 0)])
                                    if (c + dc, r + dr) not in cells)
                    data.append(TILE_SIDES.index(sides or "C") + 1 if (c, r) in cells else 0)
            out.append(data)
        return out

    def cell(self, column, row):
        """The grid's character at a cell given in drawing coordinates."""
        return self.at(self.first_inner + column, row)

    def check_props(self):
        """A sign has text; a bridge lies on water from bank to bank; a fairy stays inside
        the map; props stand on ground."""
        def stop(what):
            raise SystemExit("Level%d: %s" % (self.number, what))
        for what, prop in [("sign", self.sign)] + [("chest", c) for c in self.chests]:
            if prop is None:
                continue
            column, row = prop[0], prop[1]
            if self.cell(column, row) != "." or self.cell(column, row + 1) != "#":
                stop("the %s at column %d, row %d does not stand on ground" % (what, column, row))
        if self.sign is not None and not self.sign[2].strip():
            stop("the sign at column %d, row %d has no text" % self.sign[:2])
        for row, first, last in self.bridges:
            for column in range(first, last + 1):
                if self.cell(column, row) != "~":
                    stop("the bridge on row %d, columns %d to %d, is not over water at column %d" % (row, first, last, column))
            for bank in (first - 1, last + 1):
                if self.cell(bank, row) != "#":
                    stop("the bridge on row %d, columns %d to %d, has no bank at column %d" % (row, first, last, bank))
        for row, first, last in self.rafts:
            if last - first + 1 < RAFT_CELLS + 1:
                stop("the raft on row %d, columns %d to %d, has no room to drift: it is %d cells long" % (row, first, last, RAFT_CELLS))
            for column in range(first, last + 1):
                if self.cell(column, row) != "~":
                    stop("the raft on row %d, columns %d to %d, is not on water at column %d" % (row, first, last, column))
        if self.falling_bridge:
            row, first, last = self.falling_bridge
            for column in range(first, last + 1):
                if self.cell(column, row) != "~":
                    stop("the falling bridge on row %d is not over water at column %d" % (row, column))
        for i, (row, first, last) in enumerate(self.floors):
            for column in range(first, last + 1):
                if self.cell(column, row) in "#~^":  # an enemy drawn there has gone when it shows
                    stop("Floor%d on row %d is not in empty cells at column %d" % (i + 1, row, column))
        if self.princess:
            column, row = self.princess
            if self.cell(column, row) != "." or self.cell(column, row + 1) != "#":
                stop("the princess at column %d, row %d does not stand on ground" % (column, row))
        for column, row in self.crates:
            if self.cell(column, row) != ".":
                stop("the crate at column %d, row %d is not in an empty cell" % (column, row))
        for (column, row) in sorted(self.fields):
            if self.cell(column, row).lower() not in ENEMIES:
                stop("fields are given for column %d, row %d, where no enemy is drawn" % (column, row))
        if self.fairy:
            for leg, (column, row) in sorted(self.fairy.items()):
                inside = -self.first_inner <= column < self.width - self.first_inner and 0 <= row < ROWS
                if not inside:
                    stop("the fairy's point '%s' (column %d, row %d) is outside the map" % (leg, column, row))

    def walkways(self):
        """Stretches of ground an enemy walks on inside the level: (row above, first, last)."""
        out = []
        for r in range(1, ROWS):
            c = self.first_inner
            while c < self.first_inner + self.inner:
                if self.walkable(c, r):
                    start = c
                    while c + 1 < self.first_inner + self.inner and self.walkable(c + 1, r):
                        c += 1
                    out.append((r - 1, start, c))
                c += 1
        return out

    def check_reachable(self):
        """Every stretch an enemy walks on must be one the Hero reaches from his start by
        walking and jumping (no bubble bounces): across a gap of up to JUMP_ACROSS cells on
        the same height, up one cell across up to JUMP_UP cells, down across up to
        JUMP_ACROSS cells."""
        ways = [(row + 1, first, last) for row, first, last in self.walkways()]
        ways += [(r, c, c) for c, r in sorted(self.floor_cells())]  # a script's floors, one cell each
        if self.falling_bridge:  # an enemy on it is met there before it falls
            r, first, last = self.falling_bridge
            ways.append((r, self.first_inner + first, self.first_inner + last))
        start = next(w for w in ways if w[0] == HERO_ROW and w[1] <= self.first_inner + 2 <= w[2])
        seen, todo = {start}, [start]
        while todo:
            g1, a1, b1 = todo.pop()
            for w in ways:
                g2, a2, b2 = w
                gap = max(a2 - b1 - 1, a1 - b2 - 1)
                rise = g1 - g2
                if w not in seen and (rise == 0 and gap <= JUMP_ACROSS or rise == 1 and gap <= JUMP_UP
                                      or rise < 0 and gap <= JUMP_ACROSS):
                    seen.add(w)
                    todo.append(w)
        for r in range(ROWS):
            for c in range(self.width):
                if self.grid[r][c].lower() in ENEMIES and not any(g == r + 1 and a <= c <= b for g, a, b in seen) \
                        and not self.on_falling_bridge(c, r + 1):
                    raise SystemExit("Level%d: the Hero cannot reach the enemy at column %d, row %d" % (self.number, c, r))

    def walkable(self, column, row):
        return self.is_ground(column, row) and self.at(column, row - 1) not in "#~^"

    def on_falling_bridge(self, column, row):
        """Whether a grid cell is a plank of the falling bridge."""
        if not self.falling_bridge:
            return False
        r, first, last = self.falling_bridge
        return row == r and self.first_inner + first <= column <= self.first_inner + last

    def floor_cells(self):
        """The grid cells of the script's floors."""
        return {(self.first_inner + c, r) for r, first, last in self.floors for c in range(first, last + 1)}


class MapWriter:
    def __init__(self, level):
        self.level = level
        self.next_id = 1
        self.objects = {"Level": [], "DirectionChangers": [], "Enemies": [], "Props": []}

    def obj(self, layer, name, kind, x, y, w=0, h=0, point=False, props=None):
        o = {"id": self.next_id, "name": name, "type": kind, "x": x, "y": y, "width": w, "height": h,
             "rotation": 0, "visible": True}
        if point:
            o["point"] = True
        if props:
            o["properties"] = props
        self.objects[layer].append(o)
        self.next_id += 1
        return o

    def level_objects(self):
        lv = self.level
        left_wall = lv.outside_left
        right_wall = lv.first_inner + lv.inner
        # The ceiling's lower edge on the view's top at the camera's base height, so the
        # camera, kept below the ceiling, stands at 0; the walls reach up to its top.
        top = math.floor((MAP_TOP_Y - CEILING_BOTTOM) * CELL * 1000) / 1000 - CELL  # a hair above, never below
        height = ROWS * CELL - top
        self.obj("Level", "LevelSpliterLeft", "Splitter", left_wall * CELL, top, CELL, height)
        self.obj("Level", "LevelSpliterRight", "Splitter", right_wall * CELL, top, CELL, height)
        self.obj("Level", "LevelSpliterTop", "Splitter", left_wall * CELL, top, (right_wall - left_wall + 1) * CELL, CELL)
        bw, bh = BACKGROUND_SIZE
        for (picture, name, order, top), share in zip(BACKGROUND_LAYERS, PARALLAX[lv.world]):
            y = round((MAP_TOP_Y - top) * CELL, 3)
            self.obj("Level", name, "Picture", left_wall * CELL, y, bw, bh, props=[
                {"name": "picture", "type": "string", "value": "Sprites/Backgrounds/World%d/%s" % (lv.world, picture)},
                {"name": "sortingOrder", "type": "int", "value": order},
                {"name": "parallaxEffect", "type": "float", "value": share}])
        if lv.limit is not None:
            mid = (lv.first_inner + lv.inner / 2) * CELL
            self.obj("Level", "EnemyBubbleLimit", "Marker", mid, round((MAP_TOP_Y - lv.limit) * CELL, 3), point=True)
        for r in range(ROWS):
            for c in range(lv.width):
                ch = lv.grid[r][c]
                if ch in "@*":
                    name = "EnemyBubbleMagnet" if ch == "@" else "BubbleMagnet"
                    self.obj("Level", name, "Marker", (c + 0.5) * CELL, (r + 0.5) * CELL, point=True)

    def inner_x(self, column):
        """Map pixels of the left edge of a drawing column."""
        return (self.level.first_inner + column) * CELL

    def world(self, column, row):
        """World coordinates of a drawing cell's centre, as text for a position field."""
        x = self.level.map_left + self.level.first_inner + column + 0.5
        y = MAP_TOP_Y - row - 0.5
        return "%g, %g, 0" % (round(x, 6), round(y, 6))

    def props(self):
        lv = self.level
        standing = lambda column, row: (self.inner_x(column) + CELL / 2, round((row + 1 - PROP_FEET) * CELL, 3))
        if lv.sign is not None:
            column, row, text = lv.sign
            x, y = standing(column, row)
            self.obj("Props", "Sign", "Prefabs/Objects/Sign", x, y, point=True, props=[
                {"name": "Text/WorldText.text", "type": "string", "value": text}])
        for i, (column, row, items, rewards, batches) in enumerate(lv.chests):
            x, y = standing(column, row)
            self.obj("Props", "Chest%d" % (i + 1) if len(lv.chests) > 1 else "Chest", "Prefabs/Objects/Chest", x, y,
                     point=True, props=[{"name": "ItemsType", "type": "int", "value": items},
                                        {"name": "NumberOfRewards", "type": "int", "value": rewards},
                                        {"name": "RewardsMultiply", "type": "int", "value": batches}])
        for i, (row, first, last) in enumerate(lv.bridges):
            self.obj("Props", "Bridge%d" % (i + 1) if len(lv.bridges) > 1 else "Bridge", "Bridge",
                     self.inner_x(first), row * CELL, (last - first + 1) * CELL, CELL)
        for i, (row, first, last) in enumerate(lv.rafts):
            # Its deck level with the banks; its centre one cell in from the water's ends.
            left = lv.map_left + lv.first_inner  # world x of the drawing's left edge
            self.obj("Props", "WaterBlock%d" % (i + 1), "Prefabs/Objects/WaterBlock", self.inner_x(last),
                     round((row + RAFT_BELOW_BANK) * CELL, 3), point=True, props=[
                         {"name": "StartPositionX", "type": "float", "value": left + last},
                         {"name": "EndPositionX", "type": "float", "value": left + first + 1}])
        for i, (column, row) in enumerate(lv.crates):
            self.obj("Props", "BoxPlatform%d" % (i + 1), "Prefabs/Objects/BoxPlatform", self.inner_x(column) + CELL / 2,
                     (row + 0.5) * CELL, point=True)
        if lv.falling_bridge:
            row, first, last = lv.falling_bridge
            self.obj("Props", "Bridge", "Bridge", self.inner_x(first), row * CELL, (last - first + 1) * CELL, CELL,
                     props=[{"name": "collapsing", "type": "bool", "value": True}])
        if lv.princess:
            column, row = lv.princess
            x, y = standing(column, row)
            self.obj("Props", "Princess", "Prefabs/Characters/Princess", x, round((row + 1 - ENEMY_FEET) * CELL, 3),
                     point=True)
        if lv.fairy:
            column, row = lv.fairy["at"]
            self.obj("Props", "Fairy", "Prefabs/Characters/Fairy", self.inner_x(column) + CELL / 2, (row + 0.5) * CELL,
                     point=True, props=[
                         {"name": "GivePotion", "type": "bool", "value": True},
                         {"name": "endPotition", "type": "string", "value": self.world(*lv.fairy["drop"])},
                         {"name": "finalPotition", "type": "string", "value": self.world(*lv.fairy["away"])}])

    def changers(self):
        for row, first, last in self.level.walkways():
            for c, outer in ((first, 0), (last, CELL - CHANGER_WIDTH)):
                self.obj("DirectionChangers", "", "DirectionChanger", c * CELL + outer, row * CELL, CHANGER_WIDTH, CELL)

    def enemies(self):
        lv = self.level
        for r in range(ROWS):
            for c in range(lv.width):
                ch = lv.grid[r][c]
                if ch.lower() not in ENEMIES:
                    continue
                if not lv.is_ground(c, r + 1) and not lv.on_falling_bridge(c, r + 1):
                    raise SystemExit("Level%d: the enemy at column %d, row %d stands on nothing" % (lv.number, c, r))
                kind = ENEMIES[ch.lower()]
                props = [{"name": "Enemy/MoveSpeed", "type": "float", "value": ENEMY_SPEED}] if ch.isupper() else []
                for name, value in sorted(lv.fields.get((c - lv.first_inner, r), {}).items()):
                    props.append({"name": name, "type": PROPERTY_TYPES[type(value)], "value": value})
                self.obj("Enemies", "", "Prefabs/Characters/" + kind, (c + 0.5) * CELL,
                         (r + 1 - BIG_FEET.get(kind, ENEMY_FEET)) * CELL, point=True, props=props or None)

    def map(self):
        lv = self.level
        self.level_objects()
        self.changers()
        self.enemies()
        self.props()
        ground, surface, deep, traps = lv.layers()
        layers = []
        for i, (name, data, phys, order, animation) in enumerate(
                [("Ground", ground, "Platform", 0, None), ("Water", surface, "Water", 8, WATER_ANIMATION),
                 ("Traps", traps, "Trap", 1, None), ("WaterDeep", deep, "Water", 8, None)]):
            if not any(data):
                continue
            properties = [{"name": "layer", "type": "string", "value": phys},
                          {"name": "sortingOrder", "type": "int", "value": order}]
            if animation:
                properties.append({"name": "animation", "type": "string", "value": animation})
            if phys == "Water":
                properties.append({"name": "colliderTopInset", "type": "int", "value": WATER_INSET})
            layers.append({"id": i + 1, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": lv.width,
                           "height": ROWS, "opacity": 1, "visible": True, "properties": properties, "data": data})
        for i, data in enumerate(lv.floor_layers()):
            layers.append({"id": 20 + i, "name": "Floor%d" % (i + 1), "type": "tilelayer", "x": 0, "y": 0,
                           "width": lv.width, "height": ROWS, "opacity": 1, "visible": True, "data": data,
                           "properties": [{"name": "layer", "type": "string", "value": "Platform"},
                                          {"name": "sortingOrder", "type": "int", "value": 0},
                                          {"name": "active", "type": "bool", "value": False}]})
        for i, name in enumerate(["Level", "DirectionChangers", "Enemies", "Props"]):
            if not self.objects[name]:
                continue
            layers.append({"id": 10 + i, "name": name, "type": "objectgroup", "draworder": "topdown", "x": 0, "y": 0,
                           "opacity": 1, "visible": True, "objects": self.objects[name]})
        out = {
            "compressionlevel": -1, "type": "map", "version": "1.9", "tiledversion": "1.9.2",
            "orientation": "orthogonal", "renderorder": "right-down", "infinite": False,
            "width": lv.width, "height": ROWS, "tilewidth": CELL, "tileheight": CELL,
            "nextlayerid": 14, "nextobjectid": self.next_id,
            "tilesets": [
                {"firstgid": 1, "name": "World%d" % lv.world, "image": TILESET_IMAGE % lv.world,
                 "imagewidth": TILESET_COLUMNS * CELL, "imageheight": (PROPS_FIRST_GID - 1) // TILESET_COLUMNS * CELL,
                 "tilewidth": CELL, "tileheight": CELL, "tilecount": PROPS_FIRST_GID - 1, "columns": TILESET_COLUMNS,
                 "margin": 0, "spacing": 0},
                {"firstgid": PROPS_FIRST_GID, "name": "Props", "tilewidth": CELL, "tileheight": CELL,
                 "tilecount": len(PROPS), "columns": 0, "margin": 0, "spacing": 0,
                 "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
                 "tiles": [{"id": i, "image": img, "imagewidth": w, "imageheight": h}
                           for i, (img, w, h) in enumerate(PROPS)]}],
            "layers": layers,
        }
        properties = self.map_properties()
        if properties:
            out["properties"] = properties
        return out

    def map_properties(self):
        """The level's own map properties: its controller and the controller's links, the
        map's left edge when it reaches farther left, and patches of the template."""
        lv = self.level
        values = dict(lv.properties)
        if lv.controller:
            values["controller"] = lv.controller
        for field, path in lv.links.items():
            values["SceneControl/" + field] = path
        if lv.outside_left != OUTSIDE_LEFT:
            values["mapLeft"] = int(lv.map_left)
        return [{"name": name, "type": PROPERTY_TYPES[type(value)], "value": value}
                for name, value in sorted(values.items())]


def dump(map_json):
    """JSON with each tile layer's cells one map row a line, so the maps read and diff as text."""
    width = map_json["width"]
    rows = {}
    for layer in map_json["layers"]:
        if layer["type"] == "tilelayer":
            key = "@@DATA%d@@" % layer["id"]
            data = layer["data"]
            lines = [", ".join("%d" % v for v in data[i:i + width]) for i in range(0, len(data), width)]
            rows[key] = "[\n      " + ",\n      ".join(lines) + "\n    ]"
            layer["data"] = key
    text = json.dumps(map_json, indent=2)
    for key, value in rows.items():
        text = text.replace('"%s"' % key, value)
    return text + "\n"


def write(path, map_json):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dump(map_json))


# --- broken maps for the checker's tests: a small good level and one fault each -------

FIXTURE = """
..............................
..............................
..............................
..............................
..............................
..............................
..............................
...................z..........
##############################
##############################
##############################
"""


def fixture_map(drawing=FIXTURE, limit=0.5, **props):
    return MapWriter(Level(1, drawing, limit, **props)).map()


# The fixture with a pool under its ground row, and props of every kind placed well.
POOL = FIXTURE.replace("\n##############################\n##############################\n",
                       "\n##########~~##########~~~~####\n##########~~##########~~~~####\n", 1)
PROPS_OK = dict(sign=(2, 7, "Hello"), chests=[(14, 7, 3, 2, 1)], bridges=[(8, 10, 11)],
                fairy=dict(at=(20, 1), drop=(5, 4), away=(-3, 0)), rafts=[(8, 22, 25)], crates=[(28, 7), (28, 6)])


# Every kind on one long floor, some with their own fields; the checker finds nothing
# wrong with it but its count of enemies (the level table's Level1 has one).
EVERY_KIND = "\n".join(["." * 67] * 7 + [".." + "..".join("zyxbcnvfWopdmqagrestu") + "...."] + ["#" * 67] * 3)
EVERY_KIND_FIELDS = {(23, 7): {"Enemy/EnableJumbing": True}, (29, 7): {"Enemy/EnableAttacking": False},
                     (32, 7): {"Enemy/EnableAttacking": False}, (56, 7): {"Controller/ShowWhenPlayerisClose": False},
                     (38, 7): {"ShowObjectAfterDead": False}}


# The player bot's trial rooms: one fighting kind (or a few) each on a flat floor 36 cells
# wide, for the bot's test to play through (trial_<name>.tmj). `enemies` is the floor's
# row, from column 12 on.
def trial(enemies):
    return "\n".join(["." * 36] * 7 + [("." * 12 + enemies).ljust(36, ".")] + ["#" * 36] * 3)


TRIALS = {
    "archer": (trial("....a"), {}),
    "rock_zombie": (trial(".....x"), {}),
    "dragon": (trial(".......r"), {}),
    "hopping_wolf": (trial("......f"), {(18, 7): {"Enemy/EnableJumbing": True}}),
    "hopping_orc": (trial("......o"), {}),
    "vampire": (trial("........d"), {}),
    "summoning_wizard": (trial("..........m"), {}),
    "earthquake_ogre": (trial("..........q"), {}),
    # Not yet: these rooms wait to be tried again with the bot that now dodges what is thrown.
    # "goblin": (trial(".....g"), {}),
    # "knife_barbarian": (trial("........n"), {}),
    # "flame_dragon": (trial("..........e"), {}),
    # "shield_orc": (trial("......p"), {}),
    "rising_skeleton": (trial("........s"), {}),
    "twice_rising_skeleton": (trial("........t"), {}),
    "skeleton_at_its_place": (trial("...............u"), {}),
    # "shooters_together": (trial("....a.....x......g"), {}),
}


def props_fixture(**change):
    props = dict(PROPS_OK)
    props.update(change)
    return fixture_map(POOL, **props)


def find_object(m, name=None, kind=None):
    for layer in m["layers"]:
        for o in layer.get("objects", []):
            if (name is None or o["name"] == name) and (kind is None or o["type"] == kind):
                return layer, o
    raise KeyError(name or kind)


def remove_object(m, name):
    layer, o = find_object(m, name)
    layer["objects"].remove(o)


def fixtures():
    out = {"good": fixture_map()}
    m = fixture_map(); remove_object(m, "LevelSpliterRight"); out["no_right_wall"] = m
    m = fixture_map(); remove_object(m, "ImgBackground"); out["no_background"] = m
    m = fixture_map(); find_object(m, "LevelSpliterLeft")[1]["height"] = 6 * CELL; out["short_left_wall"] = m
    m = fixture_map(); find_object(m, "LevelSpliterTop")[1]["width"] = 10 * CELL; out["short_ceiling"] = m
    out["two_enemies"] = fixture_map(FIXTURE.replace(".z..", ".zz.", 1))
    m = fixture_map(); find_object(m, kind="Prefabs/Characters/Zombie1")[1]["y"] -= 2 * CELL; out["enemy_in_the_air"] = m
    gap = "#" * 12 + ".." + "#" * 16 + "\n"
    out["floor_gap"] = fixture_map(FIXTURE.replace(("#" * 30 + "\n") * 3, gap * 3))
    out["start_over_water"] = fixture_map(FIXTURE.replace("\n##############################\n",
                                                          "\n#~~~##########################\n", 1))
    m = fixture_map(); find_object(m, kind="Prefabs/Characters/Zombie1")[1]["properties"] = [
        {"name": "Enemy/MoveSped", "type": "float", "value": 1.5}]; out["unknown_field"] = m
    m = fixture_map(); find_object(m, kind="Prefabs/Characters/Zombie1")[1]["type"] = "Prefabs/Characters/Zombie9"
    out["unknown_template"] = m
    m = fixture_map()
    ground = m["layers"][0]["data"]
    for row in range(HERO_ROW, ROWS):
        ground[row * m["width"] + m["width"] - OUTSIDE_RIGHT] = 0
    out["no_walk_out"] = m
    m = fixture_map(); m["properties"] = [{"name": "Hero/Player/StartPosition", "type": "string", "value": "-7.5, -1.284854, 0"}]
    out["start_at_the_wall"] = m
    m = fixture_map(); m["properties"] = [{"name": "Heroine/Player/StartPosition", "type": "string", "value": "-5, -1.284854, 0"}]
    out["unknown_map_property"] = m
    for name, controller in [("unknown_controller", "Level99SceneController"), ("not_a_level_controller", "PlayerController"),
                             ("script_without_its_objects", "Level5SceneController"),
                             ("wave_over_no_ground", "Level33SceneController")]:
        m = fixture_map(); m["properties"] = [{"name": "controller", "type": "string", "value": controller}]
        out[name] = m
    out["with_props"] = props_fixture()
    out["sign_without_text"] = props_fixture(sign=(2, 7, ""))
    out["fairy_leg_outside"] = props_fixture(fairy=dict(at=(20, 1), drop=(40, 4), away=(-3, 0)))
    out["bridge_not_over_water"] = props_fixture(bridges=[(8, 3, 5)])
    out["chest_without_items"] = props_fixture(chests=[(14, 7, 0, 2, 0)])
    m = props_fixture(); find_object(m, "WaterBlock1")[1]["properties"][0]["value"] = -20; out["raft_backwards"] = m
    out["every_kind"] = fixture_map(EVERY_KIND, fields=EVERY_KIND_FIELDS)
    m = fixture_map(); find_object(m, kind="Prefabs/Characters/Zombie1")[1]["type"] = "Prefabs/Characters/Enemy"
    out["not_a_kind"] = m
    for name, (drawing, fields) in TRIALS.items():
        out["trial_" + name] = fixture_map(drawing, fields=fields)
    return out


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    if sys.argv[1:2] == ["--previews"]:
        if len(sys.argv) != 4:
            raise SystemExit("usage: make_levels.py --previews ASSETS OUT")
        import level_previews  # beside this script; needs python3-pil, which the maps do not
        letters = {kind: letter for letter, kind in ENEMIES.items()}
        level_previews.write_previews(sys.argv[2], sys.argv[3], sorted(enemy_counts(root)), letters,
                                      (MAP_LEFT_X, MAP_TOP_Y))
        return
    if "--fixtures" in sys.argv[1:]:
        for name, m in fixtures().items():
            write(os.path.join(root, "tests", "fixtures", "levels", name + ".tmj"), m)
        return
    counts = enemy_counts(root)
    for number, spec in sorted(all_levels().items()):
        level = Level(number, **spec)
        level.check_props()
        placed = sum(ch.lower() in ENEMIES for row in level.grid for ch in row)
        if placed != counts[number]:
            raise SystemExit("Level%d: %d enemies drawn, the level table has %d" % (number, placed, counts[number]))
        level.check_reachable()
        write(os.path.join(root, "assets", "levels", "Level%d.tmj" % number),
              MapWriter(level).map())


if __name__ == "__main__":
    main()
