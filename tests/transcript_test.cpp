// The whole program run with standard input and output not terminals, against the one written
// record of the run (tests/data/transcript.txt): its text byte for byte, and its waits where the
// record marks them; and the record's steps against the deal's tables and the listing rules.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"
#include "deal_record.h"
#include "deal_tables.h"
#include "program_pty.h"
#include "shell_output.h"
#include "system_answers.h"

namespace {

using namespace DealTables;

using Set = std::array<std::array<bool, 8>, 4>;

// A set's lines as the listing writes them after its heading: each suit right-aligned in 6
// columns, a colon, and the ranks present, each followed by a blank.
std::vector<std::string> suit_lines(const Set& set) {
  std::vector<std::string> out;
  for (int s = 0; s < 4; ++s) {
    std::string line = std::string(6 - std::string(kSuits[s]).size(), ' ') + kSuits[s] + ":";
    for (int r = 0; r < 8; ++r)
      if (set[s][r]) line += std::string(kRanks[r]) + " ";
    out.push_back(line);
  }
  return out;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The suit lines of a listing, whatever the set: "  Makk:" and the ranks.
bool listing_shape(const std::vector<std::string>& l, size_t at) {
  for (int s = 0; s < 4; ++s) {
    const std::string head = std::string(6 - std::string(kSuits[s]).size(), ' ') + kSuits[s] + ":";
    if (at + 1 + s >= l.size() || l[at + 1 + s].rfind(head, 0) != 0) return false;
  }
  return true;
}

// A deal step as the program writes it: the drawn card's line, the table's and the hand's
// listings, the best and the worst card's lines, an empty line.
constexpr size_t kStepLines = 14;
bool step_shape(const std::vector<std::string>& l, size_t at) {
  return at + kStepLines <= l.size() && listing_shape(l, at + 1) && listing_shape(l, at + 6) &&
         l[at + 13].empty();
}

// Characters of a UTF-8 text.
size_t width(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// A page title as UJLAP writes it: right-aligned in half its length plus 40 columns.
void expect_centred_title(const std::string& line, const char* what) {
  const size_t blanks = line.find_first_not_of(' ');
  ASSERT_NE(blanks, std::string::npos) << what;
  const size_t len = width(line.substr(blanks));
  EXPECT_EQ(blanks, len / 2 + 40 - len) << what << ": " << line;
}

// Each step in the record, wherever its waits and pages fall, against the deal's tables: the
// card drawn, the table and the hand listed after it, the hand's best and worst card. The
// opening lists the whole deck and the empty hand under the steps' headings; every page starts
// with its centred title.
TEST(Transcript, TheRecordsStepsAreWhatTheTablesGive) {
  Set table{}, hand{};
  for (auto& row : table) row.fill(true);
  int step = 0;
  std::string table_heading, hand_heading;
  std::vector<std::string> opening;
  for (int w = 1; w <= DealRecord::key_waits(); ++w) {
    const std::vector<std::string> l = DealRecord::lines_before(w);
    if (!l.empty() && l[0].rfind("\f", 0) == 0) expect_centred_title(l[0].substr(1), "a new page");
    if (l.size() < kStepLines || !step_shape(l, l.size() - kStepLines)) continue;
    const size_t at = l.size() - kStepLines;
    if (step == 0) opening.assign(l.begin(), l.begin() + static_cast<long>(at));
    ASSERT_LT(step, kCards) << "more steps than cards";
    const Card c = kDeal[step++];
    const std::string what = "step " + std::to_string(step);
    EXPECT_TRUE(ends_with(l[at], ":" + name(c))) << what << ": " << l[at];
    table[c.suit][c.rank] = false;
    hand[c.suit][c.rank] = true;
    const std::vector<std::string> t = suit_lines(table), h = suit_lines(hand);
    EXPECT_EQ(std::vector<std::string>(l.begin() + static_cast<long>(at) + 2,
                                       l.begin() + static_cast<long>(at) + 6),
              t)
        << what << ": the table";
    EXPECT_EQ(std::vector<std::string>(l.begin() + static_cast<long>(at) + 7,
                                       l.begin() + static_cast<long>(at) + 11),
              h)
        << what << ": the hand";
    EXPECT_TRUE(ends_with(l[at + 11], ":" + name(at_step(kBest, step))))
        << what << ": " << l[at + 11];
    EXPECT_TRUE(ends_with(l[at + 12], ":" + name(at_step(kWorst, step))))
        << what << ": " << l[at + 12];
    if (step == 1) {
      table_heading = l[at + 1];
      hand_heading = l[at + 6];
    }
    EXPECT_EQ(l[at + 1], table_heading) << what;
    EXPECT_EQ(l[at + 6], hand_heading) << what;
  }
  EXPECT_EQ(step, kCards) << "a step for every card";

  // The opening: the title page's centred title and an empty line, then the whole deck on the
  // table and the empty hand, each listing followed by an empty line.
  ASSERT_EQ(opening.size(), 14u);
  expect_centred_title(opening[0], "the title page");
  Set full{}, none{};
  for (auto& row : full) row.fill(true);
  std::vector<std::string> want = {opening[0], "", table_heading};
  for (const std::string& line : suit_lines(full)) want.push_back(line);
  want.push_back("");
  want.push_back(hand_heading);
  for (const std::string& line : suit_lines(none)) want.push_back(line);
  want.push_back("");
  EXPECT_EQ(opening, want);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void expect_same_lines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST(Transcript, WholeRunLineByLine) {
  const std::string out =
      shell_output("LC_ALL=C.UTF-8 " KARTYAS_BIN " </dev/null; echo \"status=$?\"");
  std::vector<std::string> want = lines_of(DealRecord::text());
  want.push_back("status=0");
  expect_same_lines(lines_of(out), want);
  EXPECT_EQ(out.find('\r'), std::string::npos) << "line ends are single line feeds";
}

// ---- The record's readers ---------------------------------------------------------------------

// What a reader makes of the record at every wait: its last line, the first line its key brings,
// the lines that key brings, and the 80x25 window there; `last_new` adds the last new line.
std::string readings_of_the_record(bool last_new) {
  std::string out;
  const auto add = [&out](const std::string& line) { out += line + "\n"; };
  for (int w = 1; w <= DealRecord::key_waits(); ++w) {
    add("@" + std::to_string(w));
    add(DealRecord::last_line(w));
    add(DealRecord::first_new_line(w));
    if (last_new) add(DealRecord::last_new_line(w));
    for (const std::string& line : DealRecord::lines_before(w)) add(line);
    for (const std::string& row : DealRecord::window_at(w, 25)) add(row);
  }
  return out;
}

// The record is read in each language its tests are written in: here, by the shell's tests
// (tests/e2e/deal.sh) and by the page's (tests/web/record.mjs). They must read it alike.
TEST(Record, EveryReaderReadsItAlike) {
  const std::string tests = KARTYAS_DATA "/..";
  EXPECT_EQ(shell_output("bash -c '. " + tests +
                         "/e2e/deal.sh; for ((w = 1; w <= $(key_waits); w++)); do echo @$w; "
                         "echo \"$(last_line $w)\"; echo \"$(first_new_line $w)\"; "
                         "echo \"$(last_new_line $w)\"; lines_before $w; "
                         "window_after $w 25; done'"),
            readings_of_the_record(true))
      << "the shell's reader";
  if (shell_output("command -v node >/dev/null && echo yes") != "yes\n") {
    GTEST_SKIP() << "node is not installed: the page's reader is left out";
  }
  EXPECT_EQ(shell_output("cd " + tests +
                         "/web && node --input-type=module -e \"import * as r "
                         "from './record.mjs'; let o = ''; for (let w = 1; w <= r.keyWaits; w++) "
                         "o += ['@' + w, r.lastLine(w), r.firstNewLine(w), ...r.linesBefore(w), "
                         "...r.windowAt(w, 25)].join('\\\\n') + '\\\\n'; "
                         "process.stdout.write(o);\""),
            readings_of_the_record(false))
      << "the page's reader";
}

// ---- The program with keys from a pipe that stays open ----------------------------------------

// Reads what the program has written within `ms` milliseconds; false at the end of its output.
bool read_for(int fd, std::string& out, int ms) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return true;
  char buf[4096];
  const ssize_t n = read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  out.append(buf, static_cast<size_t>(n));
  return true;
}

// The program with standard input a pipe of the test's and standard output another.
struct Piped {
  Piped() {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(KARTYAS_BIN, KARTYAS_BIN, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    keys = in[1];
    output = out[0];
  }
  ~Piped() {
    if (keys >= 0) close(keys);
    if (output >= 0) close(output);
    if (pid > 0 && status == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // Reads until the output is `want` (false after 10 s) and the program waits for a key: then
  // everything it wrote before the wait is in the pipe, and nothing more may be there.
  bool written(const std::string& want) {
    for (int i = 0; i < 200 && text.size() < want.size(); ++i) read_for(output, text, 50);
    const int waiting = waits_for_key();
    if (waiting < 0) {
      read_for(output, text, 50);  // its state cannot be read: it wrote nothing for a while
    } else {
      for (int i = 0; i < 10000 && waits_for_key() == 0; ++i) usleep(1000);
      pollfd p{output, POLLIN, 0};
      while (poll(&p, 1, 0) == 1 && read_for(output, text, 0)) {
      }
    }
    return text == want;
  }
  // 1 while the program is blocked in a wait for input with no time-out, 0 while it is not, -1
  // where the system cannot tell.
  int waits_for_key() const { return SystemAnswers::blocked_in_endless_wait(pid); }
  void send(const std::string& bytes) {
    EXPECT_EQ(write(keys, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  int end() {
    close(keys);
    keys = -1;
    while (read_for(output, text, 5000)) {
    }
    waitpid(pid, &status, 0);
    return status;
  }
  pid_t pid = -1;
  int keys = -1, output = -1, status = -1;
  std::string text;
};

// The text before wait w, as the record gives it.
std::string text_before(int w) {
  std::string out;
  for (int i = 1; i <= w; ++i) {
    for (const std::string& line : DealRecord::lines_before(i)) out += line + "\n";
  }
  return out;
}

// The program waits exactly where the record marks a wait: all of the text before it has come,
// and nothing after it, until a key.
TEST(Transcript, TheProgramWaitsWhereTheRecordSays) {
  Piped p;
  for (int w = 1; w <= DealRecord::key_waits(); ++w) {
    ASSERT_TRUE(p.written(text_before(w)))
        << "wait " << w << ": " << p.text.substr(p.text.size() > 200 ? p.text.size() - 200 : 0);
    p.send("k");
  }
  const int status = p.end();
  EXPECT_EQ(p.text, DealRecord::text());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "ended by the last wait's key";
}

// A special key satisfies two waits; the end of the input releases every wait left.
TEST(Transcript, KeysFromAnOpenPipeReleaseOneWaitEachAndTheEndReleasesTheRest) {
  Piped p;
  p.send("a\x1bOPb");  // four characters: a, F1 (0 and its code), b
  EXPECT_TRUE(p.written(text_before(5))) << "waits for the fifth key";
  const int status = p.end();
  EXPECT_EQ(p.text, DealRecord::text()) << "the end of the input releases every wait";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Transcript, CLocaleIsTakenAsUtf8AndOtherLocalesGetTheirOwnBytes) {
  const std::string title_utf8 = std::string(32, ' ') + "K\xc3\xa1rty\xc3\xa1s program\n";
  EXPECT_EQ(shell_output("LC_ALL=C " KARTYAS_BIN " </dev/null | head -n 1"), title_utf8);
  EXPECT_EQ(
      shell_output("env -u LC_ALL -u LC_CTYPE -u LANG " KARTYAS_BIN " </dev/null | head -n 1"),
      title_utf8)
      << "no locale variable at all";
  // Locales of the suite's own, made at build time, so that no system locale has to be installed.
  const std::string dir = KARTYAS_TEST_LOCALES;
  if (shell_output("cat " + dir + "/made") != "yes\n") {
    GTEST_SKIP() << "localedef could not make the locales here";
  }
  const std::string run = "LOCPATH=" + dir + " LC_ALL=";
  EXPECT_EQ(shell_output(run + "hu_HU.ISO-8859-2 " KARTYAS_BIN " </dev/null | sed -n 9p"),
            "K\xe9z:\n");
  EXPECT_EQ(shell_output(run + "en_US.ASCII " KARTYAS_BIN " </dev/null | head -n 1"),
            std::string(32, ' ') + "Kartyas program\n")
      << "an ASCII locale chosen explicitly gets plain ASCII letters";
}

// A locale that is named but not installed leaves the C library in C: the program writes the
// character set the name gives, where it can convert to it, and plain ASCII letters otherwise,
// never a set the user did not name. LOCPATH names a folder without locales.
TEST(Transcript, ALocaleNamedButNotInstalledGetsTheSetItsNameGives) {
  struct Case {
    const char* locale;
    std::string title;
  };
  const std::string indent(32, ' ');
  const Case cases[] = {
      {"hu_HU.ISO-8859-2", indent + "K\xe1rty\xe1s program\n"},
      {"hu_HU.iso88592@euro", indent + "K\xe1rty\xe1s program\n"},
      {"xx_XX.UTF-8", indent + "K\xc3\xa1rty\xc3\xa1s program\n"},
      {"de_DE", indent + "Kartyas program\n"},
      {"xx_XX.NO-SUCH-SET", indent + "Kartyas program\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell_output(std::string("LOCPATH=/nonexistent LC_ALL=") + c.locale +
                           " " KARTYAS_BIN " </dev/null | head -n 1"),
              c.title)
        << c.locale;
  }
  EXPECT_EQ(shell_output("LOCPATH=/nonexistent LC_ALL= LC_CTYPE= LANG=hu_HU.ISO-8859-2 " KARTYAS_BIN
                         " </dev/null | head -n 1"),
            cases[0].title)
      << "LANG, when LC_ALL and LC_CTYPE are empty";
}

// In a locale whose characters take several bytes, a character typed is one key: a whole run's
// keys less one leave the program waiting for the last, which ends it.
TEST(Transcript, MultibyteLocalesCountACharacterAKey) {
  const std::string dir = KARTYAS_TEST_LOCALES;
  if (shell_output("cat " + dir + "/made") != "yes\n") {
    GTEST_SKIP() << "localedef could not make the locales here";
  }
  struct Case {
    const char* locale;
    std::string typed;  // one character in the locale's encoding
    const char* what;
  };
  const Case cases[] = {
      {"zh_CN.GB18030", "\xa8\xa6", "GB18030 é, 2 bytes"},
      {"zh_CN.GB18030", "\x81\x30\x8b\x32", "GB18030 ö, 4 bytes"},
      {"ja_JP.EUC-JP", "\x8f\xab\xb1", "EUC-JP é, 3 bytes"},
      {"ja_JP.SJIS", "\x8a\xbf", "Shift_JIS 漢, 2 bytes"},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.env = {"LOCPATH=" + dir, std::string("LC_ALL=") + c.locale};
    ProgramOnPty p(KARTYAS_BIN, options);
    ASSERT_TRUE(p.wait_for(DealRecord::last_line(1))) << c.what;
    std::string all_but_one;
    for (int i = 1; i < DealRecord::key_waits(); ++i) all_but_one += c.typed;
    p.send(all_but_one);
    EXPECT_EQ(p.wait_end(1000), -1) << c.what << ": still waiting for the last key";
    p.send(c.typed);
    const int status = p.wait_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": ended by it";
  }
}

}  // namespace
