// The whole program run with standard input and output not terminals: its transcript, line by
// line, against tests/data/transcript.txt, the one written record of the deal that every test
// and benchmark reads; and that record against an expectation built here from the deal's tables
// and the listing rules.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"
#include "shell_output.h"

namespace {

const char* const kSuits[] = {"Makk", "Piros", "Tok", "Zold"};
const char* const kRanks[] = {"VII", "VIII", "IX", "X", "Also", "Felso", "Kiraly", "Asz"};
enum Suit { MAKK, PIROS, TOK, ZOLD };
enum Rank { VII, VIII, IX, X, ALSO, FELSO, KIRALY, ASZ };

struct Card {
  int suit, rank;
};

// The fixed deal order.
const Card kDeal[32] = {
    {TOK, ALSO},  {TOK, KIRALY}, {PIROS, ALSO},  {TOK, X},     {PIROS, IX},    {ZOLD, VII},
    {ZOLD, IX},   {PIROS, X},    {ZOLD, KIRALY}, {MAKK, IX},   {MAKK, FELSO},  {ZOLD, ASZ},
    {ZOLD, VIII}, {ZOLD, X},     {ZOLD, FELSO},  {MAKK, ALSO}, {TOK, VII},     {PIROS, VIII},
    {TOK, VIII},  {PIROS, ASZ},  {MAKK, ASZ},    {TOK, FELSO}, {MAKK, KIRALY}, {PIROS, FELSO},
    {TOK, IX},    {MAKK, X},     {MAKK, VIII},   {TOK, ASZ},   {PIROS, VII},   {PIROS, KIRALY},
    {MAKK, VII},  {ZOLD, ALSO}};

// The hand's best and worst card by step: each entry holds from its first step on.
struct From {
  int step;
  Card card;
};
const From kBest[] = {{1, {TOK, ALSO}}, {2, {TOK, KIRALY}},  {6, {ZOLD, VII}},
                      {7, {ZOLD, IX}},  {9, {ZOLD, KIRALY}}, {12, {ZOLD, ASZ}}};
const From kWorst[] = {{1, {TOK, ALSO}}, {3, {PIROS, ALSO}}, {5, {PIROS, IX}},
                       {10, {MAKK, IX}}, {27, {MAKK, VIII}}, {31, {MAKK, VII}}};

template <size_t N>
Card at_step(const From (&table)[N], int step) {
  Card c = table[0].card;
  for (const From& f : table)
    if (step >= f.step) c = f.card;
  return c;
}

using Set = std::array<std::array<bool, 8>, 4>;

// A listing as a reader sees it: heading, then each suit right-aligned in 6 columns, a colon and
// the ranks present, each followed by a blank.
void listing(std::vector<std::string>& out, const std::string& heading, const Set& set) {
  out.push_back(heading);
  for (int s = 0; s < 4; ++s) {
    std::string line = std::string(6 - std::string(kSuits[s]).size(), ' ') + kSuits[s] + ":";
    for (int r = 0; r < 8; ++r)
      if (set[s][r]) line += std::string(kRanks[r]) + " ";
    out.push_back(line);
  }
}

std::string name(const Card& c) {
  return std::string(kSuits[c.suit]) + " " + kRanks[c.rank];
}

// In UTF-8: the program's accented letters as a UTF-8 terminal shows them.
const std::string kTable = "Asztal:";
const std::string kHand = "K\xc3\xa9z:";

std::vector<std::string> expected_transcript() {
  std::vector<std::string> out;
  out.push_back(std::string(32, ' ') + "K\xc3\xa1rty\xc3\xa1s program");
  out.push_back("");
  Set table{}, hand{};
  for (auto& row : table) row.fill(true);
  listing(out, kTable, table);
  out.push_back("");
  listing(out, kHand, hand);
  out.push_back("");
  for (int step = 1; step <= 32; ++step) {
    const Card c = kDeal[step - 1];
    out.push_back("Kih\xc3\xbazott k\xc3\xa1rtya:" + name(c));
    table[c.suit][c.rank] = false;
    listing(out, kTable, table);
    hand[c.suit][c.rank] = true;
    listing(out, kHand, hand);
    out.push_back("Legjobb lapom:" + name(at_step(kBest, step)));
    out.push_back("Legrosszabb lapom:" + name(at_step(kWorst, step)));
    out.push_back("");
  }
  // The closing page: a form feed for the cleared screen, then the centred title.
  out.push_back("\f" + std::string(33, ' ') + "K\xc3\xa1rtyakever\xc3\xa9s");
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string data_file() {
  std::ifstream in(KARTYAS_DATA "/transcript.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void expect_same_lines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST(Transcript, TheRecordedDealIsWhatTheTablesGive) {
  const std::vector<std::string> want = expected_transcript();
  EXPECT_EQ(want.size(), 14u + 32 * 14 + 1);
  expect_same_lines(lines_of(data_file()), want);
}

TEST(Transcript, WholeRunLineByLine) {
  const std::string out =
      shell_output("LC_ALL=C.UTF-8 " KARTYAS_BIN " </dev/null; echo \"status=$?\"");
  std::vector<std::string> want = lines_of(data_file());
  want.push_back("status=0");
  expect_same_lines(lines_of(out), want);
  EXPECT_EQ(out.find('\r'), std::string::npos) << "line ends are single line feeds";
}

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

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

TEST(Transcript, KeysFromAnOpenPipeReleaseOneStepEachAndTheEndReleasesTheRest) {
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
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
  // Four characters: a, F1 (a special key gives two), b. Each releases one more step.
  ASSERT_EQ(write(in[1], "a\x1bOPb", 5), 5);
  const std::string drawn = "Kih\xc3\xbazott k\xc3\xa1rtya:";
  std::string text;
  for (int i = 0; i < 200 && count_of(text, drawn) < 5; ++i) read_for(out[0], text, 50);
  // The program now waits for the sixth key: nothing more comes.
  for (int i = 0; i < 6; ++i) read_for(out[0], text, 50);
  EXPECT_EQ(count_of(text, drawn), 5u) << "steps drawn while the pipe stays open";
  close(in[1]);
  while (read_for(out[0], text, 5000)) {
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(count_of(text, drawn), 32u) << "the end of the input releases every wait";
  EXPECT_NE(text.find("\f" + std::string(33, ' ') + "K\xc3\xa1rtyakever\xc3\xa9s"),
            std::string::npos);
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
  // Locales of our own, so that no system locale has to be installed.
  const std::string dir = testing::TempDir() + "kartyas-locale";
  const std::string made =
      shell_output("mkdir -p " + dir + " && localedef -f ISO-8859-2 -i hu_HU " + dir +
                   "/hu_HU.ISO-8859-2 >/dev/null 2>&1 && localedef -f ANSI_X3.4-1968 -i en_US " +
                   dir + "/en_US.ASCII >/dev/null 2>&1; echo $?");
  if (made != "0\n") GTEST_SKIP() << "localedef cannot make the locales here";
  const std::string run = "LOCPATH=" + dir + " LC_ALL=";
  EXPECT_EQ(shell_output(run + "hu_HU.ISO-8859-2 " KARTYAS_BIN " </dev/null | sed -n 9p"),
            "K\xe9z:\n");
  EXPECT_EQ(shell_output(run + "en_US.ASCII " KARTYAS_BIN " </dev/null | head -n 1"),
            std::string(32, ' ') + "Kartyas program\n")
      << "an ASCII locale chosen explicitly gets plain ASCII letters";
}

}  // namespace
