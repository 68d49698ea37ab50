#pragma once

// Forced ahead of every source of the console and the game (zef_forbid_platform_calls): the emulated PC
// and the game reach the world only through their Host, so naming the platform here fails to compile,
// with "attempt to use poisoned ...". A poisoned name is an error wherever it is read after this point, so
// the console's own names keep clear of these (an event's machine time is `at`), and the standard headers
// that declare them come first and compile as they are; a later standard header that names one either
// reaches the platform itself or belongs here.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iosfwd>
#include <version>
// The standard library's own uses of these names, in the headers the console and the game reach: the
// locale's time category; libstdc++'s random_shuffle, which calls std::rand; libc++'s streams, which lock
// mutexes whose timed waits name the clocks and this_thread. Only what the library in use needs is taken
// in, as these headers cost every source a good share of its compile time.
#ifdef _LIBCPP_VERSION
#include <ostream>
#else  // libstdc++
#include <bits/locale_classes.h>
#include <algorithm>
#endif

// Files, the environment, other programs and the terminal: the host carries what goes in and out.
#pragma GCC poison fopen freopen tmpfile tmpnam popen system getenv setenv putenv
#pragma GCC poison printf puts putchar perror cin cout cerr clog
#pragma GCC poison ifstream ofstream fstream basic_ifstream basic_ofstream basic_fstream filesystem
// The end of the process: EndProgram and the faults unwind to main, so that destructors run and the host
// restores itself.
#pragma GCC poison exit _Exit quick_exit abort atexit at_quick_exit
// The wall clock: the console keeps machine time, which a run replays to the bit.
#pragma GCC poison time clock clock_gettime timespec_get
#pragma GCC poison system_clock steady_clock high_resolution_clock utc_clock tai_clock gps_clock file_clock
// Threads and sleeping: the host waits, in machine time.
#pragma GCC poison thread jthread this_thread async sleep_for sleep_until nanosleep
// Unseeded randomness: the console's Random follows its seed.
#pragma GCC poison rand srand random_device
