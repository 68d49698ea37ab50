# A whole flight for the README's pictures: the title, the sign-in, a hit, the crash, the debriefing
# and the credits. The start time fixes where the asteroids fall.
start 12:00:02.96
idle
text 1
key Enter
at 3.1
snap title
idle
text Maverick
key Enter
idle
text Red Five
snap signin
key Enter
key Space
at 4.1
snap lasers
at 12.7
snap crash
at 16
snap crashed
key Space
idle
snap debriefing
key Enter
wait 1
snap credits
