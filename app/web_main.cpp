// The web page's program: the game on the web host, started anew each time the page asks.
#include "frontend/program.h"
#include "host/web/web_run.h"

int main() { return zef::RunWeb(zef::RunProgram); }
