/*
 * Moves every event StdinKeys reads into the in-memory screen's queue until the input's end, then
 * collects what READKEY gives for them.
 */
#include "stdin_keys_run.h"

#include "charset.h"
#include "console.h"
#include "memscreen.h"

std::vector<int> keys_until_the_end(Platforms::StdinInput input) {
  Charset::init_for("UTF-8");
  Platforms::StdinKeys keys({true, Charset::to_cp852, nullptr}, nullptr, nullptr, input);
  MemScreen screen(10, 2);
  Console::start(screen);
  Console::InputEvent e;
  for (bool ended = false; !ended;) {
    while (keys.read_event(e)) {
      if (e.ch == 26) {  // the end of the input
        ended = true;
        break;
      }
      screen.type(e);
    }
    // Only waits when the end has not been seen, so a finished input never blocks.
    if (!ended) keys.wait();
  }
  std::vector<int> got;
  while (Console::KEYPRESSED()) got.push_back(Console::READKEY());
  return got;
}
