# The text screens for the README's pictures: the menu, the instructions, the farewell.
idle
snap menu
text 2
key Enter
idle
snap instructions
key Enter
