"""The autumn forest (levels 11 to 20): the drawings of its levels, as make_levels.py reads them
(see its docstring for the characters and the props)."""

LEVELS = {
}
