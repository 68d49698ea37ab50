#include "frontend/program.h"

#include "flight/flight_state.h"
#include "frontend/instructions.h"
#include "frontend/main_menu.h"

namespace zef {

void RunProgram(Console& console) {
  PilotRecord pilot;  // Score and PilotName live as long as the program
  console.ClearScreen();
  TailCall next = TailCall::RunMainMenu;
  for (;;) {
    switch (next) {
      case TailCall::RunMainMenu: next = RunMainMenu(console, pilot); break;
      case TailCall::ShowInstructions: next = ShowInstructions(console); break;
    }
  }
}

}  // namespace zef
