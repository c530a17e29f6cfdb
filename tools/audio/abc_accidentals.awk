# Finds notes whose pitch abc2midi would change against the ABC standard.
#
# In ABC an accidental holds to the end of the bar for the same note in the
# same octave only; abc2midi applies it to that letter in every octave. So in
# "^C2 C,2" the C, sounds as C#. Every such note is reported as
# "FILE:LINE: error: ..." so that the tune spells its accidental out.
# A bar is taken to end at the end of its line.

/^%/ || /^[A-Za-z]:/ { next }
{
  text = $0
  sub(/%.*/, "", text)
  gsub(/"[^"]*"/, "", text)       # chord symbols and annotations
  gsub(/![^!]*!/, "", text)       # decorations
  gsub(/\[[A-Za-z]:[^\]]*\]/, "", text) # inline fields
  delete marked
  delete letters
  while (match(text, /[|]|[_^=]*[A-Ga-g][,']*/)) {
    token = substr(text, RSTART, RLENGTH)
    text = substr(text, RSTART + RLENGTH)
    if (token == "|") {
      delete marked
      delete letters
      continue
    }
    accidental = token
    sub(/[A-Ga-g].*/, "", accidental)
    note = substr(token, length(accidental) + 1)
    letter = tolower(substr(note, 1, 1))
    if (accidental != "") {
      marked[note] = 1
      letters[letter] = 1
    } else if ((letter in letters) && !(note in marked)) {
      printf "%s:%d: error: abc2midi carries the accidental of another octave of %s in this bar to %s; give %s its own accidental (= for a natural)\n",
        FILENAME, FNR, toupper(letter), note, note
      bad = 1
    }
  }
}
END { exit bad }
