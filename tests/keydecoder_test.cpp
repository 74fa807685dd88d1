// The key decoder, through the console: terminal bytes in, the characters READKEY delivers out.
#include "keydecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bytekeys.h"
#include "charset.h"
#include "console.h"
#include "csi_params.h"
#include "keycodes.h"
#include "memscreen.h"

namespace {

KeyDecoder::Config utf8_config() {
  Charset::init_for("UTF-8");
  return {true, Charset::to_cp852};
}

// A chunk that stands for a pause longer than the lone-Esc time-out.
const std::string kPause = "<pause>";

// Feeds the chunks as separate reads, as the terminal does: between chunks nothing times out,
// unless a chunk is kPause; after the last one the input ends, so a partial sequence is decoded
// as it stands.
std::vector<int> keys_of(const std::vector<std::string>& chunks,
                         const KeyDecoder::Config& config = utf8_config()) {
  MemScreen screen(10, 2);
  Console::start(screen);
  ByteKeys::Queue keys(config);
  Console::InputEvent e;
  for (const std::string& chunk : chunks) {
    if (chunk == kPause) {
      keys.time_out();
      while (keys.next(e)) screen.type(e);
      continue;
    }
    size_t fed = 0;
    while (fed < chunk.size()) {
      const size_t n = std::min(keys.room(), chunk.size() - fed);
      EXPECT_GT(n, 0u) << "a full buffer is always decodable";
      if (n == 0) break;
      std::memcpy(keys.space(), chunk.data() + fed, n);
      keys.added(n);
      fed += n;
      while (keys.next(e)) screen.type(e);
    }
  }
  keys.end();
  while (keys.pending_bytes() > 0 && keys.next(e)) screen.type(e);
  EXPECT_EQ(keys.pending_bytes(), 0u) << "every byte consumed";
  std::vector<int> got;
  while (Console::KEYPRESSED()) got.push_back(Console::READKEY());
  return got;
}

std::vector<int> keys_of(const std::string& bytes) {
  return keys_of(std::vector{bytes});
}

struct Case {
  const char* what;
  std::string bytes;
  std::vector<int> chars;
};

// The same, with the bytes in the reads (and pauses) the terminal gives them.
struct SplitCase {
  const char* what;
  std::vector<std::string> chunks;
  std::vector<int> chars;
};

TEST(KeyDecoder, EveryFamilyOfKeys) {
  const Case cases[] = {
      // Plain characters and controls
      {"letters", "aZ5 ~", {'a', 'Z', '5', ' ', '~'}},
      {"Enter", "\r", {13}},
      {"Tab", "\t", {9}},
      {"Backspace as DEL and as BS", "\x7f\b", {8, 8}},
      {"Ctrl+A, Ctrl+Z, Ctrl+S, Ctrl+Q", "\x01\x1a\x13\x11", {1, 26, 19, 17}},
      {"Ctrl+Space", std::string(1, '\0'), {0, 3}},
      // Function keys: xterm SS3, VT220/xterm CSI ~, Linux console, rxvt
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {0, 59, 0, 60, 0, 61, 0, 62}},
      {"F1-F4 CSI", "\x1b[P\x1b[Q\x1b[R\x1b[S", {0, 59, 0, 60, 0, 61, 0, 62}},
      {"F1-F5 CSI ~",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
      {"F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
      {"F11, F12", "\x1b[23~\x1b[24~", {0, 133, 0, 134}},
      {"Linux console F1-F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
      {"Shift+F1 xterm", "\x1b[1;2P", {0, 84}},
      {"Shift+F5, Shift+F10 xterm", "\x1b[15;2~\x1b[21;2~", {0, 88, 0, 93}},
      {"Shift+F3 as F13, Shift+F10 as F20", "\x1b[25~\x1b[34~", {0, 86, 0, 93}},
      {"Shift+F5 rxvt", "\x1b[15$", {0, 88}},
      {"Ctrl+F1 xterm, Ctrl+F10 rxvt", "\x1b[1;5P\x1b[21^", {0, 94, 0, 103}},
      {"Alt+F1 xterm, Alt+F10", "\x1b[1;3P\x1b[21;3~", {0, 104, 0, 113}},
      {"Ctrl+Alt+F1, Ctrl+Alt+Up: Alt's code before Ctrl's",
       "\x1b[1;7P\x1b[1;7A",
       {0, 104, 0, 152}},
      {"Alt+F1 rxvt (ESC prefix)", "\x1b\x1b[11~", {0, 104}},
      {"Shift+F12, Ctrl+F11", "\x1b[24;2~\x1b[23;5~", {0, 136, 0, 137}},
      {"F1 old xterm with modifier in SS3", "\x1bO2P", {0, 84}},
      // Cursor and editing keys
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"Home, End: CSI, SS3, ~ (1 4 7 8)",
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}},
      {"Insert, Delete, PageUp, PageDown",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {0, 82, 0, 83, 0, 73, 0, 81}},
      {"Ctrl+Right xterm, rxvt", "\x1b[1;5C\x1bOc", {0, 116, 0, 116}},
      {"Shift+Up xterm, rxvt", "\x1b[1;2A\x1b[a", {0, 72, 0, 72}},
      {"Alt+Up", "\x1b[1;3A", {0, 152}},
      {"Ctrl+Delete", "\x1b[3;5~", {0, 147}},
      {"Shift+Tab", "\x1b[Z", {0, 15}},
      {"keypad Enter and digits, application mode",
       "\x1bOM\x1bOp\x1bOy\x1bOk",
       {0, 28, '0', '9', '+'}},
      {"every keypad character, application mode",
       "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx"
       "\x1bOy\x1bOX",
       {'*', '+', ',', '-', '.', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '='}},
      {"keypad /, application mode: an enhanced key, as the console reports it", "\x1bOo", {0, 53}},
      // Alt with a key: ESC prefix
      {"Alt+A, Alt+z",
       "\x1b"
       "a\x1bz",
       {0, 30, 0, 44}},
      {"Alt+1",
       "\x1b"
       "1",
       {0, 2}},
      {"Alt+Enter", "\x1b\r", {0, 28}},
      // Esc
      {"lone Esc at the end", "\x1b", {27}},
      {"two Escs", "\x1b\x1b", {27, 27}},
      {"Esc then a letter is Alt", "\x1bq", {0, 16}},
      // UTF-8 into code page 852
      {"a acute, e acute, u acute", "\xc3\xa1\xc3\xa9\xc3\xba", {0xA0, 0x82, 0xA3}},
      {"o double acute, z caron", "\xc5\x91\xc5\xbe", {0x8B, 0xA7}},
      {"no code page 852 character", "\xe2\x82\xac", {'?'}},
      {"four-byte character", "\xf0\x9f\x83\x8f", {'?'}},
      // Unknown sequences and garbage
      {"unknown CSI ~ number", "\x1b[99~", {0, 255}},
      {"unknown CSI final", "\x1b[5j", {0, 255}},
      {"CSI with intermediates", "\x1b[1 q", {0, 255}},
      {"focus in and out give no key", "\x1b[I\x1b[Ox", {'x'}},
      {"broken-off CSI, then a key", "\x1b[12\rz", {0, 255, 13, 'z'}},
      {"partial CSI at the end", "\x1b[1;", {0, 255}},
      // A byte that forms no character is still a key press: "?", one for each longest broken
      // beginning of a sequence.
      {"stray continuation bytes", "\x80\xbfk", {'?', '?', 'k'}},
      {"invalid UTF-8 leads", "\xc0\xc1\xf5\xffk", {'?', '?', '?', '?', 'k'}},
      {"overlong and surrogate forms",
       "\xe0\x80\x80\xed\xa0\x80k",
       {'?', '?', '?', '?', '?', '?', 'k'}},
      {"truncated UTF-8 then a key", "\xc3z", {'?', 'z'}},
      {"truncated UTF-8 at the end", "\xe2\x82", {'?'}},
      {"truncated three-byte character then a key", "\xe2\x82z", {'?', 'z'}},
      // Alt with any character is a special key: two characters.
      {"Alt+e acute", "\x1b\xc3\xa9", {0, 255}},
      {"Alt+o double acute, then a letter", "\x1b\xc5\x91x", {0, 255, 'x'}},
      {"Esc then a byte that forms nothing", "\x1b\xffx", {0, 53, 'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.chars) << c.what;
}

// A mouse report is no key, in whatever encoding the terminal sends it; the key after it counts.
TEST(KeyDecoder, MouseReportsGiveNoKey) {
  const SplitCase cases[] = {
      {"X10 press and release at column 1, row 1", {"\x1b[M !!\x1b[M#!!x"}, {'x'}},
      {"X10 with coordinate bytes of 128 and above", {"\x1b[M \x80\xff\x1b[M#\xff\x80x"}, {'x'}},
      {"X10 with bytes that look like a sequence", {"\x1b[M [Ax"}, {'x'}},
      {"X10 wheel up then down", {"\x1b[M`!!\x1b[Ma!!x"}, {'x'}},
      {"X10 split across reads", {"\x1b[", "M ", "!", "!x"}, {'x'}},
      // UTF-8 coordinates: 32 + 100 = U+0084, 32 + 2015 = U+07FF, two bytes each.
      {"UTF-8 press at column 100, row 1", {"\x1b[M \xc2\x84!x"}, {'x'}},
      {"UTF-8 press at column 2015, row 100", {"\x1b[M \xdf\xbf\xc2\x84x"}, {'x'}},
      {"UTF-8 release and motion at column 120, row 100",
       {"\x1b[M#\xc2\x98\xc2\x84\x1b[M@\xc2\x98\xc2\x84x"},
       {'x'}},
      {"UTF-8 report split inside a coordinate", {"\x1b[M \xc2", "\x84\xc2", "\x84x"}, {'x'}},
      {"UTF-8 report split after a coordinate", {"\x1b[M \xc2\x84", "!x"}, {'x'}},
      {"raw X10 report at column 130, row 96, with nothing after it", {"\x1b[M \xc2\x80"}, {}},
      {"SGR press and release", {"\x1b[<0;12;5M\x1b[<0;12;5mx"}, {'x'}},
      {"SGR with large coordinates and a drag", {"\x1b[<32;3000;2999M\x1b[<3;1;1mx"}, {'x'}},
      {"SGR split across reads", {"\x1b[<0;1", "2;5", "M", "x"}, {'x'}},
      {"urxvt press and release", {"\x1b[32;12;5M\x1b[35;12;5Mx"}, {'x'}},
      {"a click between two keys", {"a\x1b[M !!\x1b[M#!!b"}, {'a', 'b'}},
      {"an Esc just before a report", {"\x1b\x1b[M !!\x1b\x1b[<0;1;1Mx"}, {27, 27, 'x'}},
      {"an Esc just before a focus report", {"\x1b\x1b[Ix"}, {27, 'x'}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(keys_of(c.chunks), c.chars) << c.what;
}

// What starts like a report but is not what a terminal sends is typing: ESC [ M is Ctrl+Delete
// as st sends it (0, 147), ESC [ otherwise Alt+[ (0, 26), then each byte after it a key of its own.
TEST(KeyDecoder, WhatNoTerminalSendsIsTyping) {
  const SplitCase cases[] = {
      {"st's Ctrl+Delete, then three letters after a pause",
       {"\x1b[M", kPause, "abc"},
       {0, 147, 'a', 'b', 'c'}},
      {"X10 broken off by a pause", {"\x1b[M a", kPause, "b"}, {0, 147, ' ', 'a', 'b'}},
      {"X10 broken off by the end of the input", {"\x1b[M !"}, {0, 147, ' ', '!'}},
      {"X10 with a control byte where a field goes", {"\x1b[M\x1b[Ax"}, {0, 147, 0, 72, 'x'}},
      {"SGR prefix, then letters", {"\x1b[<hello"}, {0, 26, '<', 'h', 'e', 'l', 'l', 'o'}},
      {"SGR with two numbers", {"\x1b[<1;2M"}, {0, 26, '<', '1', ';', '2', 'M'}},
      {"SGR with an empty number", {"\x1b[<;2;3M"}, {0, 26, '<', ';', '2', ';', '3', 'M'}},
      {"SGR broken off by a pause",
       {"\x1b[<0;1", kPause, "2;5M"},
       {0, 26, '<', '0', ';', '1', '2', ';', '5', 'M'}},
      {"CSI with M and two numbers is an unknown key", {"\x1b[1;5Mx"}, {0, 255, 'x'}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(keys_of(c.chunks), c.chars) << c.what;
}

// A terminal's reply to another program's query, and the marks around a paste, are no keys; the
// pasted characters count as typed. Only what a terminal sends is a reply: the rest is typing.
TEST(KeyDecoder, RepliesAndPasteMarksGiveNoKey) {
  const std::string clipboard = "\x1b]52;c;" + std::string(200, 'Q') + "\x1b\\";
  const SplitCase cases[] = {
      {"OSC colour reply ended by ST", {"\x1b]11;rgb:ffff/ffff/dddd\x1b\\x"}, {'x'}},
      {"OSC colour reply ended by BEL", {"\x1b]10;rgb:0000/0000/0000\ax"}, {'x'}},
      {"OSC title report", {"\x1b]lkartyas\x1b\\x"}, {'x'}},
      {"OSC reply split across reads", {"\x1b]4;1;rgb:cd", "cd/0000/00", "00\x1b", "\\x"}, {'x'}},
      {"a clipboard's contents, longer than any key", {clipboard + "x"}, {'x'}},
      {"a long reply split across reads",
       {clipboard.substr(0, 70), clipboard.substr(70), "x"},
       {'x'}},
      {"DCS settings report", {"\x1bP1$r0;1m\x1b\\x"}, {'x'}},
      {"DCS version report", {"\x1bP>|XTerm(390)\x1b\\x"}, {'x'}},
      {"APC graphics reply, PM, SOS", {"\x1b_Gi=1;OK\x1b\\\x1b^p\x1b\\\x1bXs\x1b\\x"}, {'x'}},
      {"mode reports, private and ANSI", {"\x1b[?2004;2$y\x1b[4;1$yx"}, {'x'}},
      {"primary and secondary device attributes",
       {"\x1b[?64;1;2;6;9;15;22c\x1b[>41;390;0cx"},
       {'x'}},
      {"device status and cursor position", {"\x1b[0n\x1b[12;40R\x1b[?12;40;1Rx"}, {'x'}},
      {"window report, kitty's flags, xterm's key options",
       {"\x1b[8;25;80t\x1b[?1u\x1b[>4;2mx"},
       {'x'}},
      {"bracketed paste: the marks are no keys, the text counts",
       {"\x1b[200~abc\x1b[201~"},
       {'a', 'b', 'c'}},
      // Typing that starts like a reply
      {"Alt+] then a letter", {"\x1b]a"}, {0, 27, 'a'}},
      {"Alt+] and a reply's start broken off by a pause",
       {"\x1b]11;", kPause, "x"},
       {0, 27, '1', '1', ';', 'x'}},
      {"Alt+P then a digit at the end of the input", {"\x1bP1"}, {0, 25, '1'}},
      {"a string with a control byte in it", {"\x1b]1\rx"}, {0, 27, '1', 13, 'x'}},
      {"the form of Ctrl+F3 is the key, not a report at row 1", {"\x1b[1;5R"}, {0, 96}},
      {"rxvt's Shift+F5 then y is no mode report", {"\x1b[15$y"}, {0, 88, 'y'}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(keys_of(c.chunks), c.chars) << c.what;
}

// A keyboard protocol left on by an earlier program (kitty's, xterm's modifyOtherKeys): every key
// counts as it does without the protocol.
TEST(KeyDecoder, KeyboardProtocolsCountAsWithout) {
  const Case cases[] = {
      {"kitty: Esc, Enter, Tab, Backspace", "\x1b[27u\x1b[13u\x1b[9u\x1b[127u", {27, 13, 9, 8}},
      {"kitty: letters, plain and with Shift", "\x1b[97u\x1b[97;2u\x1b[97:65;2u", {'a', 'A', 'A'}},
      {"kitty: the key's text", "\x1b[49;2;33u", {'!'}},
      {"kitty: Ctrl+C, Ctrl+\\, Ctrl+Z as their control characters",
       "\x1b[99;5u\x1b[92;5u\x1b[122;5u",
       {3, 28, 26}},
      {"kitty: Caps Lock and Num Lock held change nothing", "\x1b[97;65u\x1b[97;129u", {'a', 'a'}},
      {"kitty: an accented letter", "\x1b[225u", {0xA0}},
      {"kitty: Alt with a letter, Shift+Tab", "\x1b[97;3u\x1b[9;2u", {0, 30, 0, 15}},
      {"kitty: a repeat is a press, a release no key", "\x1b[97;1:2u\x1b[97;1:3u", {'a'}},
      {"kitty: Ctrl+Up pressed and released", "\x1b[1;5:1A\x1b[1;5:3A", {0, 141}},
      {"kitty: F5 released", "\x1b[15;1:3~", {}},
      {"kitty: Shift, Ctrl, Alt, Caps Lock alone",
       "\x1b[57441;2u\x1b[57442;5u\x1b[57443;3u\x1b[57358u",
       {}},
      {"kitty: Super, Hyper, Meta, AltGr alone, as without the protocol",
       "\x1b[57444;9u\x1b[57445;17u\x1b[57450u\x1b[57453u",
       {}},
      {"kitty: keypad 5, keypad Enter, keypad /",
       "\x1b[57404u\x1b[57414u\x1b[57410u",
       {'5', 0, 28, 0, 53}},
      {"kitty: keypad Up, F13", "\x1b[57419u\x1b[57376u", {0, 72, 0, 255}},
      {"modifyOtherKeys: Ctrl+C, Shift+A, Ctrl+Enter",
       "\x1b[27;5;99~\x1b[27;2;65~\x1b[27;5;13~",
       {3, 'A', 13}},
      {"modifyOtherKeys: Alt+a", "\x1b[27;3;97~", {0, 30}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.chars) << c.what;
}

// win32-input-mode: each key comes as the Windows console's record, once pressed and once let go.
// A press counts as the same key does without the mode; a release, a modifier alone and the
// Windows key give nothing; an Alt+keypad number is gathered as on Windows.
TEST(KeyDecoder, Win32InputModeCountsAsWithout) {
  // CSI Vk ; Sc ; Uc ; Kd ; Cs ; Rc _, pressed (Kd 1) and let go (Kd 0), with state Cs.
  auto key = [](int vk, int sc, int uc, int cs = 0) {
    const std::string head =
        "\x1b[" + std::to_string(vk) + ";" + std::to_string(sc) + ";" + std::to_string(uc) + ";";
    const std::string tail = ";" + std::to_string(cs) + ";1_";
    return std::pair{head + "1" + tail, head + "0" + tail};
  };
  auto typed = [&](int vk, int sc, int uc, int cs = 0) {
    const auto [press, release] = key(vk, sc, uc, cs);
    return press + release;
  };
  constexpr int kShift = 0x10, kLeftCtrl = 0x08, kLeftAlt = 0x02, kEnhanced = 0x100;
  const auto [shift_down, shift_up] = key(0x10, 42, 0, kShift);
  const auto [ctrl_down, ctrl_up] = key(0x11, 29, 0, kLeftCtrl);
  const auto [alt_down, alt_up] = key(0x12, 56, 0, kLeftAlt);
  const auto [high_down, high_up] = key(0, 0, 0xD83D);
  const auto [low_down, low_up] = key(0, 0, 0xDE00);
  const Case cases[] = {
      {"a letter pressed and let go", typed(0x41, 30, 'a'), {'a'}},
      {"Shift alone", shift_down + shift_up, {}},
      {"Shift+A", shift_down + typed(0x41, 30, 'A', kShift) + shift_up, {'A'}},
      {"Ctrl+C", ctrl_down + typed(0x43, 46, 3, kLeftCtrl) + ctrl_up, {3}},
      {"Up, an enhanced key", typed(0x26, 72, 0, kEnhanced), {0, 72}},
      {"F1", typed(0x70, 59, 0), {0, 59}},
      {"Enter, keypad Enter, keypad /",
       typed(0x0D, 28, 13) + typed(0x0D, 28, 13, kEnhanced) + typed(0x6F, 53, '/', kEnhanced),
       {13, 0, 28, 0, 53}},
      {"Esc, Tab, Backspace",
       typed(0x1B, 1, 27) + typed(0x09, 15, 9) + typed(0x08, 14, 8),
       {27, 9, 8}},
      {"an accented letter", typed(0, 0, 0xE9), {0x82}},
      {"a character past the first plane: two records, one key",
       high_down + low_down + high_up + low_up,
       {'?'}},
      {"the Windows keys alone", typed(0x5B, 91, 0, kEnhanced) + typed(0x5C, 92, 0, kEnhanced), {}},
      {"Alt with keypad 6 and 5: 65 when Alt is let go",
       alt_down + typed(0x66, 77, 0, kLeftAlt) + typed(0x65, 76, 0, kLeftAlt) + alt_up,
       {65}},
      {"parameters left out are 0, the repeat 1", "\x1b[65;30;97;1_\x1b[65;30;97_", {'a'}},
      {"a repeat count is one key", "\x1b[65;30;97;1;0;3_", {'a'}},
      {"no parameters: a release of nothing", "\x1b[_", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.chars) << c.what;
}

// With kitty's event types on (flags 2), every key is reported again when it is let go: the
// release is no key, whatever the key, also where the press came as the key's text.
TEST(KeyDecoder, AReleaseIsNoKey) {
  const Case cases[] = {
      {"a letter", "a\x1b[97;1:3u", {'a'}},
      {"a letter with Shift", "A\x1b[97;2:3u", {'A'}},
      {"Up", "\x1b[A\x1b[1;1:3A", {0, 72}},
      {"F5", "\x1b[15~\x1b[15;1:3~", {0, 63}},
      {"keypad End", "\x1b[57424u\x1b[57424;1:3u", {0, 79}},
      {"keypad Enter", "\x1b[57414u\x1b[57414;1:3u", {0, 28}},
      {"keypad 5 typed as its text", "5\x1b[57404;1:3u", {'5'}},
      {"keypad / typed as its text", "/\x1b[57410;1:3u", {'/'}},
      {"Print, Pause, Menu, F13",
       "\x1b[57361u\x1b[57361;1:3u\x1b[57362u\x1b[57362;1:3u\x1b[57363u\x1b[57363;1:3u"
       "\x1b[57376u\x1b[57376;1:3u",
       {0, 255, 0, 255, 0, 255, 0, 255}},
      {"Ctrl+C let go is no second Ctrl+C", "\x1b[99;5u\x1b[99;5:3u", {3}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.chars) << c.what;
}

// xterm's modifyCursorKeys and modifyFunctionKeys at 3 mark every modified arrow, Home, End and
// F-key with '>': each counts as the same key without the mark, and no reply.
TEST(KeyDecoder, KeysMarkedAsPrivateCountAsWithout) {
  struct Key {
    const char* name;
    std::string number;  // before the modifiers
    char final;
  };
  std::vector<Key> keys = {{"Up", "1", 'A'},   {"Down", "1", 'B'}, {"Right", "1", 'C'},
                           {"Left", "1", 'D'}, {"Home", "1", 'H'}, {"End", "1", 'F'},
                           {"F1", "1", 'P'},   {"F2", "1", 'Q'},   {"F3", "1", 'R'},
                           {"F4", "1", 'S'}};
  const char* tilde[] = {"15", "17", "18", "19", "20", "21", "23", "24"};  // F5-F12
  for (int i = 0; i < 8; ++i) keys.push_back({"F5-F12", tilde[i], '~'});
  for (const Key& k : keys) {
    for (const char* mods : {"2", "3", "5"}) {  // Shift, Alt, Ctrl
      const std::string plain = "\x1b[" + k.number + ";" + mods + k.final;
      const std::string marked = "\x1b[>" + k.number + ";" + mods + k.final;
      const std::vector<int> got = keys_of(marked);
      ASSERT_EQ(got.size(), 2u) << k.name << " " << mods;
      EXPECT_EQ(got[0], 0) << k.name << " " << mods;
      EXPECT_EQ(got, keys_of(plain)) << k.name << " " << mods;
    }
  }
  EXPECT_EQ(keys_of("\x1b[>1;2A\x1b[>15;5~"), (std::vector<int>{0, 72, 0, 98}))
      << "Shift+Up, Ctrl+F5";
}

// The control character of a protocol's key is marked, so that the terminal's side can raise the
// signal that the terminal did not; the same character as a plain byte is not.
TEST(KeyDecoder, ProtocolKeysAreMarked) {
  using Origin = ByteKeys::Queue::Origin;
  struct Mark {
    const char* what;
    std::string bytes;
    Origin origin;
  };
  const Mark cases[] = {{"kitty Ctrl+C", "\x1b[99;5u", Origin::Protocol},
                        {"modifyOtherKeys Ctrl+C", "\x1b[27;5;99~", Origin::Protocol},
                        {"win32-input-mode Ctrl+C", "\x1b[67;46;3;1;8;1_", Origin::Protocol},
                        {"the byte of Ctrl+C", "\x03", Origin::Bytes}};
  for (const Mark& c : cases) {
    ByteKeys::Queue keys(utf8_config());
    std::memcpy(keys.space(), c.bytes.data(), c.bytes.size());
    keys.added(c.bytes.size());
    Console::InputEvent e;
    ASSERT_TRUE(keys.next(e)) << c.what;
    EXPECT_EQ(e.ch, 3) << c.what;
    EXPECT_EQ(keys.last_origin(), c.origin) << c.what;
  }
}

TEST(KeyDecoder, SplitAcrossReads) {
  const SplitCase cases[] = {
      {"ESC, then the rest of an arrow before the time-out", {"\x1b", "[", "A"}, {0, 72}},
      {"F5 byte by byte", {"\x1b", "[", "1", "5", "~"}, {0, 63}},
      {"UTF-8 split", {"\xc3", "\xa1"}, {0xA0}},
      {"key typed ahead after a sequence", {"\x1b[B", "q\x1b[C"}, {0, 80, 'q', 0, 77}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(keys_of(c.chunks), c.chars) << c.what;
}

TEST(KeyDecoder, LoneEscAfterTheTimeOutIsTheEscKey) {
  // The time-out passed after ESC: it is decoded as it stands, before "[A" arrives.
  const KeyDecoder::Config config = utf8_config();
  const uint8_t esc[] = {0x1b};
  EXPECT_EQ(KeyDecoder::decode(esc, 1, false, config).consumed, 0u) << "waits for more";
  const KeyDecoder::Result r = KeyDecoder::decode(esc, 1, true, config);
  EXPECT_EQ(r.consumed, 1u);
  EXPECT_EQ(r.event.ch, 27);
  EXPECT_EQ(keys_of(std::vector<std::string>{"[A"}), (std::vector<int>{'[', 'A'}));
}

TEST(KeyDecoder, SingleByteLocale) {
#ifdef _WIN32
  GTEST_SKIP() << "text off the console is UTF-8 on Windows";
#endif
  Charset::init_for("ISO-8859-2");
  if (Charset::from_cp852(0xA0) == "?") {
    Charset::init_for("UTF-8");
    GTEST_SKIP() << "the C library has no converter for ISO-8859-2 here (its gconv modules)";
  }
  const KeyDecoder::Config config{false, Charset::to_cp852};
  // ISO-8859-2: 0xE1 a acute, 0xF5 o double acute.
  EXPECT_EQ(keys_of(std::vector<std::string>{"\xe1\xf5x"}, config),
            (std::vector<int>{0xA0, 0x8B, 'x'}));
  Charset::init_for("UTF-8");
}

// Sets whose characters take one to four bytes, with trail bytes that may look like ASCII: one
// key a character, wherever the reads end; a character cut off by the end of the input, or a
// byte that begins none, is one key too.
TEST(KeyDecoder, MultibyteLocales) {
#ifdef _WIN32
  GTEST_SKIP() << "text off the console is UTF-8 on Windows";
#endif
  struct Set {
    const char* codeset;
    std::vector<std::string>
        chars;               // the bytes of é, ö, 漢 and half-width ｱ, where the set has them
    std::vector<int> cp852;  // what each is in code page 852
  };
  const Set sets[] = {
      {"GB18030",
       {"\xa8\xa6", "\x81\x30\x8b\x32", "\x9d\x68", "\x84\x31\x97\x33"},
       {0x82, 0x94, '?', '?'}},
      {"EUC-JP", {"\x8f\xab\xb1", "\x8f\xab\xd3", "\xb4\xc1", "\x8e\xb1"}, {0x82, 0x94, '?', '?'}},
      {"SHIFT_JIS", {"\x8a\xbf", "\xb1"}, {'?', '?'}},
      {"BIG5", {"\xba\x7e"}, {'?'}},
      {"EUC-KR", {"\xf9\xd3"}, {'?'}},
  };
  int tested = 0;
  for (const Set& set : sets) {
    Charset::init_for(set.codeset);
    // Without the C library's converter for the set (its gconv modules, as under qemu without
    // the target's), every byte is a character: the set cannot be tested here.
    const auto lead = static_cast<uint8_t>(set.chars[0][0]);
    if (Charset::char_length(&lead, 1) != 0) continue;
    ++tested;
    const KeyDecoder::Config config{false, Charset::to_cp852, Charset::char_length};
    std::string all;
    std::vector<std::string> bytewise;
    for (const std::string& c : set.chars) {
      all += c;
      for (char b : c) bytewise.emplace_back(1, b);
    }
    std::vector<int> want = set.cp852;
    want.push_back('x');
    EXPECT_EQ(keys_of(std::vector<std::string>{all + "x"}, config), want) << set.codeset;
    bytewise.emplace_back("x");
    EXPECT_EQ(keys_of(bytewise, config), want) << set.codeset << ", a byte a read";
    const std::string last = set.chars.back();
    EXPECT_EQ(keys_of(std::vector<std::string>{"x" + last.substr(0, 1)}, config),
              (std::vector<int>{'x', '?'}))
        << set.codeset << ": a lead byte cut off by the end of the input";
    EXPECT_EQ(keys_of(std::vector<std::string>{"\xff" + set.chars[0]}, config),
              (std::vector<int>{'?', set.cp852[0]}))
        << set.codeset << ": a byte that begins no character";
  }
  Charset::init_for("UTF-8");
  if (tested == 0) GTEST_SKIP() << "the C library has no converter for these sets here";
}

TEST(KeyDecoder, OverlongSequenceIsOneKeyUpToItsFinalByte) {
  const std::string digits(100, '1');
  const SplitCase cases[] = {
      {"CSI with 100 digits", {"\x1b[" + digits + "~"}, {0, 255}},
      {"then a letter", {"\x1b[" + digits + "~x"}, {0, 255, 'x'}},
      {"SS3 with 100 digits, then a letter", {"\x1bO" + digits + "Px"}, {0, 255, 'x'}},
      {"split across many reads",
       {"\x1b[" + digits.substr(0, 50), digits.substr(50), "~y"},
       {0, 255, 'y'}},
      {"broken off by a control byte, which is a key", {"\x1b[" + digits + "\r"}, {0, 255, 13}},
      {"broken off by the end of the input", {"\x1b[" + digits}, {0, 255}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(keys_of(c.chunks), c.chars) << c.what;
}

TEST(KeyDecoder, OverlongSequenceBrokenOffByTheTimeOut) {
  // The rest of an overlong sequence that never comes: after the time-out, bytes are keys again.
  ByteKeys::Queue keys(utf8_config());
  const std::string start = "\x1b[" + std::string(40, '2');
  std::memcpy(keys.space(), start.data(), start.size());
  keys.added(start.size());
  Console::InputEvent e;
  ASSERT_TRUE(keys.next(e));
  EXPECT_EQ(e.scan, KeyCodes::kNoScanCode);
  EXPECT_FALSE(keys.next(e));
  EXPECT_TRUE(keys.partial()) << "waits for the rest, with the time-out";
  keys.time_out();
  EXPECT_FALSE(keys.next(e));
  std::memcpy(keys.space(), "q", 1);
  keys.added(1);
  ASSERT_TRUE(keys.next(e));
  EXPECT_EQ(e.ch, 'q');
}

// A CSI sequence's parameters alone: the numbers each handler reads its key from.
TEST(KeyDecoder, CsiParameters) {
  struct Case {
    const char* bytes;
    int count;
    bool ok, colons;
    std::vector<int> values;  // value(0), value(1), ...
    int sub01, sub11;         // the first part after the first ':' of parameters 0 and 1
  };
  const Case cases[] = {
      {"", 0, true, false, {}, 0, 0},
      {"5", 1, true, false, {5}, 0, 0},
      {"1;5", 2, true, false, {1, 5}, 0, 0},
      {";7", 2, true, false, {0, 7}, 0, 0},  // an empty parameter is 0
      {"97:65;2:3", 2, true, true, {97, 2}, 65, 3},
      {"1;2;3;4", 4, true, false, {1, 2, 3, 4}, 0, 0},
      {"99999999999", 1, true, false, {9999999}, 0, 0},  // past kBig stays there
      {"1:2:3:4", 1, true, true, {1}, 2, 0},             // parts past the third are dropped
  };
  for (const Case& c : cases) {
    const auto* b = reinterpret_cast<const uint8_t*>(c.bytes);
    const KeyDecoder::Params p = KeyDecoder::parse_params(b, std::strlen(c.bytes));
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(p.count, c.count);
    EXPECT_EQ(p.ok, c.ok);
    EXPECT_EQ(p.colons, c.colons);
    for (size_t i = 0; i < c.values.size(); ++i)
      EXPECT_EQ(p.value(static_cast<int>(i)), c.values[i]);
    EXPECT_EQ(p.value(c.count), 0) << "a parameter not given is 0";
    EXPECT_EQ(p.sub(0, 1), c.sub01);
    EXPECT_EQ(p.sub(1, 1), c.sub11);
  }
  // As many parameters as a sequence read whole holds: win32-input-mode's records have six.
  const auto* six = reinterpret_cast<const uint8_t*>("65;30;97;1;0;1");
  const KeyDecoder::Params record = KeyDecoder::parse_params(six, 14);
  EXPECT_TRUE(record.ok);
  EXPECT_EQ(record.count, 6);
  EXPECT_EQ(record.value(5), 1);
  const std::string most = "1;2;3;4;5;6;7;8;9;0;1;2;3;4;5;6";
  EXPECT_TRUE(
      KeyDecoder::parse_params(reinterpret_cast<const uint8_t*>(most.data()), most.size()).ok)
      << "sixteen";
  for (const char* bad : {"1;2;3;4;5;6;7;8;9;0;1;2;3;4;5;6;7", "1<2", "1 2"}) {
    const auto* b = reinterpret_cast<const uint8_t*>(bad);
    EXPECT_FALSE(KeyDecoder::parse_params(b, std::strlen(bad)).ok) << bad;
  }
  const auto* release = reinterpret_cast<const uint8_t*>("97;1:3");
  EXPECT_TRUE(KeyDecoder::parse_params(release, 6).release()) << "kitty's event type 3";
  const auto* repeat = reinterpret_cast<const uint8_t*>("97;1:2");
  EXPECT_FALSE(KeyDecoder::parse_params(repeat, 6).release());
}

}  // namespace
