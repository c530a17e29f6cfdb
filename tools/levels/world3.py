"""The snowy mountains (levels 21 to 30): the drawings of its levels, as make_levels.py reads them
(see its docstring for the characters and the props)."""

LEVELS = {
}
