# A won flight: forty hits of 50 points, the message of Lord Morax Telun and "Y O U   W O N!",
# then the credits to the end of the program. Made by tools/plan_win.py, which reads where each
# asteroid stands from the trace; the start time fixes every spawn.
start 12:00:00.00
idle
text 1
key Enter
idle
text Maverick
key Enter
idle
text Red Five
key Enter
key Left x8
key Space
key Right x14
at 4.4394
key Right x8
key Space
key Left x14
at 4.9992
key Left x13
key Space
at 5.4676
key Right x14
at 5.5750
key Right x11
key Space
at 6.0306
key Left x14
at 6.1493
key Left x10
key Space
at 6.6646
key Right x12
key Space
key Left x4
key Space
at 7.3383
key Left x10
key Space
key Right x2
key Space
at 8.3494
key Right x14
key Right x6
key Space
at 8.8773
key Left x14
key Left x6
key Space
at 9.2465
key Right x8
key Space
key Right
key Space
at 10.2519
key Right x14
key Right
key Space
at 10.7417
key Left x14
key Left x4
key Space
at 11.2664
key Right x11
key Space
at 11.7321
key Right x7
key Space
at 12.2231
key Right x3
key Space
key Left x14
at 12.7265
key Left x7
key Space
key Right x14
at 13.2584
key Right
key Space
key Right
key Space
at 14.0055
key Left x14
at 14.1279
key Left x6
key Space
key Right x14
at 14.6647
key Right x5
key Space
key Right x2
key Space
at 15.4541
key Left x14
at 15.5876
key Left x12
key Space
at 16.0505
key Right x14
at 16.2908
key Right x5
key Space
at 16.7134
key Left x10
key Space
key Right x14
at 17.2674
key Space
at 17.7115
key Left x10
key Space
key Left x5
key Space
at 18.3795
key Right x9
key Space
at 19.0000
key Left x14
key Space
key Right x3
key Space
at 19.9232
key Right x14
at 20.0363
key Right x7
key Space
key Left x14
at 20.5743
key Left
key Space
key Right x14
at 21.1052
key Right x4
key Space
at 21.5332
key Left x10
key Space
key Right x7
key Space
at 22.4001
key Left x14
at 22.5079
key Left x12
key Space
at 22.9730
key Right x14
key Right
key Space
idle
key Enter
