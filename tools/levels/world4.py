"""The castle at night (levels 31 to 40; 33 and 40 are in scripted.py): the drawings of its
levels, as make_levels.py reads them
(see its docstring for the characters and the props)."""

LEVELS = {
}
