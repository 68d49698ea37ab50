# The flight of scripts/screenshots/flight.zs (a hit, then the crash), with Esc at the debriefing:
# the credits are skipped and the program ends.
start 12:00:02.96
idle
text 1
key Enter
idle
text Maverick
key Enter
idle
text Red Five
key Enter
key Space
at 16
key Space
idle
key Esc
