"""The levels that run a script of their own (5, 33 and 40): their drawings are laid out around
the scene data their scripts rely on. make_levels.py reads them with the worlds' files (see its
docstring for the characters, the props and the scripted levels' own keys)."""

LEVELS = {
    # Level 5: the cut scene. A barbarian stands on a bridge over the water; when the Hero
    # arrives he walks onto it and it falls apart under him at x 0.6 (the bridge's middle),
    # while his friend on the far bank turns round. Two stepping stones then lead over
    # the water. Beyond, steps to a platform with a zombie, two more below, and a wall
    # with a low tunnel behind it where the first archer stands facing the way the Hero
    # comes: he starts shooting once the scene is over, into the wall; the way to him
    # leads over the tunnel's roof and down behind him.
    5: dict(limit=0.5, drawing="""
..............................................
..............................................
..............................................
..............................................
.......................z......................
...................#######.....###########....
.................##..........####.............
..........b..c.##.....z..y.#..##....a.........
######~~~~~###################################
######~~~~~###################################
##############################################
""",
        controller="Level5SceneController",
        falling_bridge=(8, 6, 10),
        floors=[(7, 6, 6), (7, 9, 9), (7, 6, 10)],
        links={"goBarbarian": "/Barbarian1/Enemy", "goBridge": "/Bridge", "goFirstBarbarian": "/Barbarian2/Enemy",
               "goArcher": "/Archer1/Enemy", "goFloor1": "/Floor1", "goFloor2": "/Floor2", "goFloor3": "/Floor3"},
        fields={(10, 7): {"Enemy/IsMoving": False},
                (13, 7): {"Enemy/IsMoving": False, "Enemy/Sprite.flipX": True},
                (36, 7): {"Enemy/EnableShooting": False, "Enemy/Sprite.flipX": True}},
        sign=(26, 7, "An archer guards the way ahead, and his arrows fly far. Come at him from behind!"),
        chests=[(44, 7, 2, 5, 0)]),
    # Level 33: the great hall, a crowd of many kinds on the floor and on two terraces with
    # a low ledge between them. Five seconds in, wherever the Hero is, nine zombies come
    # in one after another through the left wall, harmless until they are inside, onto
    # the balcony where the Hero walked in: one step above the hall's floor, so that they
    # stay up there, where the Hero can jump and trap them from the open floor below
    # without being walked over by the whole crowd.
    33: dict(limit=1.0, drawing="""
..................................................................
..................................................................
..................................................................
..................................................................
..................................................................
......................v..s..z....................u.by.............
.....................#########........d........########...........
...................##..............#######...##...................
######......t..f..#.....y.g..b.p..#.......^^#...x.o..c......w..z..
########################################################~~~#######
##################################################################
""",
        controller="Level33SceneController",
        outside_left=9,  # ground to x -17, under the zombies that appear at x -15
        bridges=[(9, 56, 58)],
        sign=(3, 7, "Listen... zombies are coming up behind you! They walk in through the left wall."),
        chests=[(23, 5, 3, 6, 0), (64, 8, 4, 6, 1)]),
    # Level 40: the last hall of the castle, the last boss alone in it. Beyond the right
    # wall the princess waits; when the Hero reaches her, hearts rise, and both walk off
    # to the right into the end of the story.
    40: dict(limit=1.2, drawing="""
.................................................
.................................................
.................................................
.................................................
............................##################...
......####.................#.##..................
.............###..........#..##..................
.........................#...##.......e..........
#################################################
#################################################
#################################################
""",
        controller="Level40SceneController",
        princess=(50, 7),  # just beyond the right wall (x 42 to 43), at x 43.5
        outside_right=16,
        links={"goPrincess": "/Princess"},
        properties={"Main Camera/isLastLevel": True},
        chests=[(8, 4, 4, 6, 0), (47, 7, 5, 6, 1)]),
}
