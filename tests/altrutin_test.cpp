// The page and key routines over the in-memory screen.
#include "altrutin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child.h"
#include "console.h"
#include "console_platform.h"
#include "memscreen.h"
#include "program.h"

using Runtime::make_shortstr;

namespace {

// Each test gets a fresh 80 by 25 in-memory screen, handed to the console before the routines draw
// on it or take keys from its queue.
class AltRutinTest : public ::testing::Test {
 protected:
  AltRutinTest() : screen(80, 25) { Console::start(screen); }
  MemScreen screen;
};

TEST_F(AltRutinTest, TitlesAreCentredOnTheFirstLine) {
  struct Case {
    std::string title;
    size_t blanks;
  };
  // Expected blanks are (80 - length) / 2 rounded down: 15 characters give 32, and 79 or 81 give
  // none; the 81st character is cut off.
  const Case cases[] = {
      {"K\xA0rty\xA0s program", 32},  // 15 characters
      {"K\xA0rtyakever\x82s", 33},    // 13 characters
      {"ab", 39},
      {"", 40},
      {std::string(79, 't'), 0},
      {std::string(81, 't'), 0},
  };
  for (const Case& c : cases) {
    // Filling row 1 with x first makes the trailing blanks prove that the whole row is rewritten.
    screen.put_text(1, 1, std::string(80, 'x'), 0);
    AltRutin::UJLAP(make_shortstr(c.title), 0);
    const std::string expected =
        (std::string(c.blanks, ' ') + c.title + std::string(80, ' ')).substr(0, 80);
    EXPECT_EQ(screen.row(1), expected) << c.title.size();
    EXPECT_EQ(screen.cursor_x(), 1u);
    EXPECT_EQ(screen.cursor_y(), 2u) << "the line end follows at once, also after 81 characters";
  }
}

TEST_F(AltRutinTest, WaitIsTimeInTenthsOrAKey) {
  struct Case {
    int16_t wait;
    uint32_t slept_ms;
    size_t keys_taken;
  };
  // Positive waits are tenths of a second slept with no key taken (655 gives 65500 ms); negative
  // ones take one key and sleep nothing.
  const Case cases[] = {{0, 0, 0}, {5, 500, 0}, {655, 65500, 0}, {-1, 0, 1}, {-32768, 0, 1}};
  for (const Case& c : cases) {
    screen.slept_ms = 0;
    screen.input.clear();
    screen.type_char('a');
    screen.type_char('b');
    AltRutin::UJLAP(make_shortstr("t"), c.wait);
    EXPECT_EQ(screen.slept_ms, c.slept_ms) << c.wait;
    // Two keys were queued, so 2 minus those left counts the keys taken.
    EXPECT_EQ(2 - screen.input.size(), c.keys_taken) << c.wait;
  }
}

TEST_F(AltRutinTest, BillrevarTakesOneCharacterSoASpecialKeyServesTwoWaits) {
  Console::InputEvent f1;
  f1.scan = 59;
  f1.vk = 0x70;
  screen.type(f1);
  screen.type_char('z');
  // F1 is read as two characters, one per BILLREVAR call, so the third call takes z.
  AltRutin::BILLREVAR();
  AltRutin::BILLREVAR();
  EXPECT_EQ(screen.input.size(), 1u) << "F1 gave both characters";
  AltRutin::BILLREVAR();
  EXPECT_TRUE(screen.input.empty());
}

TEST(AltRutin, WaitOf656TenthsStopsWith201) {
  // 656 and above end the child with status 201 and the error report; 655 runs on to halt(0).
  const std::pair<int16_t, int> cases[] = {{656, 201}, {32767, 201}, {655, 0}};
  for (const auto& [wait, code] : cases) {
    const ChildResult r = run_child([wait = wait] {
      // Static because start_modules keeps the span, and halt walks it after the body returns.
      static const Runtime::Module kRuntimeOnly[] = {Runtime::kCoreModule, Runtime::kSupportModule};
      Runtime::start_modules(kRuntimeOnly);
      static MemScreen screen(80, 25);
      Console::start(screen);
      AltRutin::UJLAP(make_shortstr("title"), wait);
    });
    EXPECT_EQ(r.exit_code, code) << wait;
    // A prefix test; for 655 the prefix is empty and always matches, so only the exit status
    // counts there.
    EXPECT_EQ(r.out.rfind(code ? "Runtime error 201 at $" : "", 0), 0u) << r.out;
  }
}

}  // namespace

namespace {

// Each module starts after those it uses and shuts down before them: the console writes through
// the run-time's stream, the units through the console, the cards before the deck made of them.
// The run-time's second module has no work but keeps its place in the list.
TEST(Program, ModulesStartAfterWhatTheyUse) {
  std::vector<std::string> names;
  for (const Runtime::Module& m : Program::modules(Platforms::kConsoleModule))
    names.emplace_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"run-time core", "run-time support", "console",
                                             "SzinUnit", "FiguUnit", "KartyaUn", "PakliUn"}));
  const Runtime::Module& support = Program::modules(Platforms::kConsoleModule)[1];
  EXPECT_EQ(support.init, nullptr) << "the second run-time module starts nothing";
  EXPECT_EQ(support.done, nullptr) << "and shuts nothing down";
}

}  // namespace
