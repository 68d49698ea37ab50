// record_script SCRIPT: the recording of the program's run on SCRIPT, as a person's run in the window
// or the page records it, on the standard output; for the page's tests, which watch its replay.
#include <iostream>

#include "support/read_file.h"
#include "support/recording.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: record_script SCRIPT\n";
    return 2;
  }
  std::cout << zef::testing::RecordingOf(zef::testing::ReadFile(argv[1]));
  return 0;
}
