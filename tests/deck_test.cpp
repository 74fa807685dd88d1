/*
 * Tests PakliUn's card-set routines on THALMAZ, a suit-by-rank matrix of flags with a SIKER result
 * flag. The routines cover adding, removing, filling and emptying, the best, worst and random
 * card, the listing, and the run-time stop on cards outside the matrix. holding() builds its sets
 * through URESPAKLI and KOZETESZ, so most cases rely on those two. The random draws are checked
 * against DealTables::kDeal from a reset seed. Listings are captured from Runtime::TEXT_OUTPUT.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "child.h"
#include "deal_tables.h"
#include "pakliun.h"
#include "random.h"

using FiguUnit::TFIGURA;
using KartyaUn::TKARTYA;
using PakliUn::THALMAZ;
using Runtime::make_shortstr;
using SzinUnit::TSZIN;
using namespace SzinUnit;
using namespace FiguUnit;

namespace {

// A card with the given suit and rank and with HIBA false.
TKARTYA card(TSZIN sz, TFIGURA f) {
  return {sz, f, false};
}

// Counts only suits 0..3 and ranks 0..7. The sentinel entries set elsewhere in these tests lie
// outside that range and are never counted.
int count_real(const THALMAZ& p) {
  int n = 0;
  for (int sz = 0; sz <= 3; ++sz)
    for (int f = 0; f <= 7; ++f) n += p.LAPOK[sz][f];
  return n;
}

// Starts from a value-initialised set emptied by URESPAKLI. A card given twice is added once.
THALMAZ holding(std::initializer_list<TKARTYA> cards) {
  THALMAZ p{};
  PakliUn::URESPAKLI(p);
  for (const TKARTYA& k : cards) PakliUn::KOZETESZ(p, k);
  return p;
}

// ---- Membership
// ----------------------------------------------------------------------------------

TEST(PakliUn, FullAndEmptySetsLeaveSentinelsAloneAndSikerTrue) {
  THALMAZ p{};
  // Sentinel entries are set before filling, so the checks below can show that TELJESPAKLI and
  // URESPAKLI leave them alone.
  p.LAPOK[NEMSZIN][VII] = true;
  p.LAPOK[ZOLD][NEMFIGURA] = true;
  PakliUn::TELJESPAKLI(p);
  EXPECT_EQ(count_real(p), 32);
  EXPECT_FALSE(PakliUn::URESPAKLIE(p));
  EXPECT_TRUE(p.SIKER);
  EXPECT_TRUE(p.LAPOK[NEMSZIN][VII]);
  EXPECT_TRUE(p.LAPOK[ZOLD][NEMFIGURA]);

  PakliUn::URESPAKLI(p);
  EXPECT_EQ(count_real(p), 0);
  EXPECT_TRUE(PakliUn::URESPAKLIE(p));
  EXPECT_TRUE(p.SIKER);
  EXPECT_TRUE(p.LAPOK[NEMSZIN][VII]) << "sentinel entries are invisible and untouched";
  EXPECT_TRUE(p.LAPOK[ZOLD][NEMFIGURA]);
}

TEST(PakliUn, SentinelCardsLandInTheMatrixButTheSetStaysEmpty) {
  const THALMAZ p = holding({card(NEMSZIN, ASZ), card(MAKK, NEMFIGURA)});
  EXPECT_TRUE(p.LAPOK[NEMSZIN][ASZ]);
  EXPECT_TRUE(p.LAPOK[MAKK][NEMFIGURA]);
  EXPECT_TRUE(PakliUn::URESPAKLIE(p));
}

TEST(PakliUn, OnlyFullOrEmptySetMakesSikerTrueAgain) {
  THALMAZ p = holding({card(PIROS, X)});
  THALMAZ before = p;
  // Removing an absent card clears SIKER and leaves every flag as it was.
  PakliUn::ELVESZ(p, card(TOK, IX));  // absent
  EXPECT_FALSE(p.SIKER);
  EXPECT_EQ(std::memcmp(p.LAPOK, before.LAPOK, sizeof p.LAPOK), 0) << "matrix unchanged";

  PakliUn::KOZETESZ(p, card(TOK, IX));
  PakliUn::ELVESZ(p, card(TOK, IX));  // present: one entry cleared, SIKER left as it was
  EXPECT_FALSE(p.LAPOK[TOK][IX]);
  EXPECT_FALSE(p.SIKER);

  before = p;
  PakliUn::KOZETESZ(p, card(PIROS, X));  // already present
  // The whole struct is compared, SIKER included. Adding a card already present changes nothing,
  // and SIKER stays false from before.
  EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);

  PakliUn::URESPAKLI(p);
  EXPECT_TRUE(p.SIKER);
  // This ELVESZ of an absent card clears SIKER after URESPAKLI set it, and TELJESPAKLI then sets
  // it again.
  PakliUn::ELVESZ(p, card(MAKK, VII));
  PakliUn::TELJESPAKLI(p);
  EXPECT_TRUE(p.SIKER);
}

TEST(PakliUn, ElveszOfPresentCardKeepsSikerTrue) {
  THALMAZ p{};
  PakliUn::TELJESPAKLI(p);
  PakliUn::ELVESZ(p, card(ZOLD, ALSO));
  EXPECT_TRUE(p.SIKER);
  EXPECT_EQ(count_real(p), 31);
  EXPECT_FALSE(p.LAPOK[ZOLD][ALSO]);
}

// ---- Best, worst and random card ------------------------------------------------------------

TEST(PakliUn, BestAndWorstCard) {
  struct Case {
    const char* what;
    THALMAZ set;
    TKARTYA best, worst;
  };
  THALMAZ full{};
  PakliUn::TELJESPAKLI(full);
  const Case cases[] = {
      {"full deck", full, card(ZOLD, ASZ), card(MAKK, VII)},
      {"suit outranks rank", holding({card(ZOLD, VII), card(MAKK, ASZ)}), card(ZOLD, VII),
       card(MAKK, ASZ)},
      {"one card", holding({card(PIROS, FELSO)}), card(PIROS, FELSO), card(PIROS, FELSO)},
      {"lowest only", holding({card(MAKK, VII)}), card(MAKK, VII), card(MAKK, VII)},
      {"highest only", holding({card(ZOLD, ASZ)}), card(ZOLD, ASZ), card(ZOLD, ASZ)},
  };
  // The case is taken by value because LEGJOBBLAP needs a non-const set. The copy leaves the const
  // table alone.
  for (Case c : cases) {
    // k starts with sentinel values and HIBA true. Each routine must overwrite SZIN and FIGURA and
    // keep HIBA.
    TKARTYA k{NEMSZIN, NEMFIGURA, true};
    PakliUn::LEGJOBBLAP(c.set, k);
    EXPECT_EQ(k.SZIN, c.best.SZIN) << c.what;
    EXPECT_EQ(k.FIGURA, c.best.FIGURA) << c.what;
    EXPECT_TRUE(k.HIBA) << "HIBA keeps its value";
    PakliUn::LEGROSSZABBLAP(c.set, k);
    EXPECT_EQ(k.SZIN, c.worst.SZIN) << c.what;
    EXPECT_EQ(k.FIGURA, c.worst.FIGURA) << c.what;
    EXPECT_TRUE(c.set.SIKER);
  }
}

TEST(PakliUn, EmptySetLeavesTheCardUntouchedAndClearsSiker) {
  void (*const ops[])(THALMAZ&, TKARTYA&) = {PakliUn::LEGJOBBLAP, PakliUn::LEGROSSZABBLAP,
                                             PakliUn::VELETLENLAP};
  for (auto op : ops) {
    // A set that holds only a sentinel entry counts as empty.
    THALMAZ p = holding({card(NEMSZIN, VII)});  // only a sentinel entry
    TKARTYA k = card(PIROS, KIRALY);
    // Runtime::MTI is saved so it can be compared after the call. An empty set must leave it
    // unchanged.
    const int32_t mti = Runtime::MTI;
    op(p, k);
    EXPECT_EQ(k.SZIN, PIROS);
    EXPECT_EQ(k.FIGURA, KIRALY);
    EXPECT_FALSE(p.SIKER);
    EXPECT_EQ(Runtime::MTI, mti) << "no number drawn";
  }
}

TEST(PakliUn, RandomCardOfOneCardSetIsThatCard) {
  THALMAZ p = holding({card(TOK, VIII)});
  TKARTYA k{};
  PakliUn::VELETLENLAP(p, k);
  EXPECT_EQ(k.SZIN, TOK);
  EXPECT_EQ(k.FIGURA, VIII);
  EXPECT_TRUE(p.LAPOK[TOK][VIII]) << "the card stays in the set";
}

// The random card, drawn from the full deck and removed, 32 times: the deal's fixed order, which
// the record's steps show (transcript_test).
TEST(PakliUn, DealingTheFullDeckFollowsTheFixedOrder) {
  std::vector<TKARTYA> expected;
  for (const DealTables::Card& c : DealTables::kDeal) {
    expected.push_back(card(static_cast<TSZIN>(c.suit), static_cast<TFIGURA>(c.rank)));
  }
  Runtime::RANDSEED = 0;  // the stream a run starts with
  Runtime::GENRAND_MT19937();
  Runtime::RANDSEED = 0;
  THALMAZ table{};
  PakliUn::TELJESPAKLI(table);
  // Each drawn card is removed before the next draw, so the set shrinks from 32 to 1 and the last
  // draw has a single card left.
  for (int i = 0; i < 32; ++i) {
    TKARTYA k{};
    PakliUn::VELETLENLAP(table, k);
    EXPECT_EQ(k.SZIN, expected[i].SZIN) << "card " << i + 1;
    EXPECT_EQ(k.FIGURA, expected[i].FIGURA) << "card " << i + 1;
    PakliUn::ELVESZ(table, k);
  }
  EXPECT_TRUE(PakliUn::URESPAKLIE(table));
  EXPECT_TRUE(table.SIKER);
  EXPECT_EQ(Runtime::MTI, 290) << "145 attempts of two numbers";
}

// ---- Listing --------------------------------------------------------------------------------

TEST(PakliUn, Listings) {
  THALMAZ full{};
  PakliUn::TELJESPAKLI(full);
  // Every rank name is followed by one space, the last one included.
  const std::string all = "VII VIII IX X Also Felso Kiraly Asz ";
  struct Case {
    const char* heading;
    THALMAZ set;
    std::string expected;
  };
  const Case cases[] = {
      {"Asztal:", full,
       "Asztal:\r\n  Makk:" + all + "\r\n Piros:" + all + "\r\n   Tok:" + all +
           "\r\n  Zold:" + all + "\r\n"},
      {"K\x82z:", holding({}), "K\x82z:\r\n  Makk:\r\n Piros:\r\n   Tok:\r\n  Zold:\r\n"},
      {"K\x82z:", holding({card(TOK, ALSO)}),
       "K\x82z:\r\n  Makk:\r\n Piros:\r\n   Tok:Also \r\n  Zold:\r\n"},
      {"", holding({card(NEMSZIN, ASZ), card(PIROS, NEMFIGURA)}),
       "\r\n  Makk:\r\n Piros:\r\n   Tok:\r\n  Zold:\r\n"},
      {"h", holding({card(MAKK, ASZ), card(MAKK, VII), card(MAKK, X)}),
       "h\r\n  Makk:VII X Asz \r\n Piros:\r\n   Tok:\r\n  Zold:\r\n"},
  };
  // Each case's output is captured on its own. Suit names are right-aligned in six characters ("
  // Makk:", " Piros:"). Sentinel cards are not listed, and an empty heading still gets its line
  // end.
  for (const Case& c : cases) {
    CapturedStream out(&Runtime::TEXT_OUTPUT);
    PakliUn::KIPAKLI(make_shortstr(c.heading), c.set);
    EXPECT_EQ(out.text, c.expected) << c.heading;
  }
}

// ---- Bad cards stop the program -------------------------------------------------------------

const Runtime::Module kRuntimeOnly[] = {Runtime::kCoreModule, Runtime::kSupportModule};

TEST(PakliUn, CardOutsideTheMatrixStopsWith201) {
  void (*const ops[])(THALMAZ&, const TKARTYA&) = {PakliUn::KOZETESZ, PakliUn::ELVESZ};
  // KOD2SZIN(5), KOD2FIGURA(9) and KOD2SZIN(-1) give cards outside the matrix. Each pairing runs
  // in its own child, because the stop ends the process.
  const TKARTYA bad[] = {card(SzinUnit::KOD2SZIN(5), VII), card(MAKK, FiguUnit::KOD2FIGURA(9)),
                         card(SzinUnit::KOD2SZIN(-1), VII)};
  for (auto op : ops) {
    for (const TKARTYA& k : bad) {
      const ChildResult r = run_child([&] {
        // The run-time modules are started inside the child, so its error stop writes the report
        // that r.out is checked against.
        Runtime::start_modules(kRuntimeOnly);
        THALMAZ p{};
        op(p, k);
      });
      EXPECT_EQ(r.exit_code, 201);
      EXPECT_EQ(r.out.substr(0, 18), "Runtime error 201 ");
    }
  }
}

}  // namespace
