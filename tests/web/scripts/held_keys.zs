# A flight steered with held keys, which the keyboard repeats in machine time, and wrong menu entries.
start 12:34:56.78
idle
text 7
key Enter
idle
text 1
key Enter
idle
text Ace
key Enter
idle
text Blue Two
key Enter
down Left
wait 1.5
up Left
down Right
down Space
wait 2
up Space
up Right
wait 30
