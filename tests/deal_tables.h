// The deal's tables, the one oracle of what each step shows: the suits and ranks in card order
// with their names, the fixed order in which the cards are drawn, and the hand's best and worst
// card from each step on. transcript_test holds the record's steps against them; deck_test holds
// the random card's draws against the order.
#pragma once

#include <cstddef>
#include <string>

namespace DealTables {

inline const char* const kSuits[] = {"Makk", "Piros", "Tok", "Zold"};
inline const char* const kRanks[] = {"VII", "VIII", "IX", "X", "Also", "Felso", "Kiraly", "Asz"};
enum Suit { MAKK, PIROS, TOK, ZOLD };
enum Rank { VII, VIII, IX, X, ALSO, FELSO, KIRALY, ASZ };

struct Card {
  int suit, rank;
};

inline constexpr int kCards = 32;

// The fixed deal order.
inline constexpr Card kDeal[kCards] = {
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
inline constexpr From kBest[] = {{1, {TOK, ALSO}}, {2, {TOK, KIRALY}},  {6, {ZOLD, VII}},
                                 {7, {ZOLD, IX}},  {9, {ZOLD, KIRALY}}, {12, {ZOLD, ASZ}}};
inline constexpr From kWorst[] = {{1, {TOK, ALSO}}, {3, {PIROS, ALSO}}, {5, {PIROS, IX}},
                                  {10, {MAKK, IX}}, {27, {MAKK, VIII}}, {31, {MAKK, VII}}};

template <size_t N>
Card at_step(const From (&table)[N], int step) {
  Card c = table[0].card;
  for (const From& f : table)
    if (step >= f.step) c = f.card;
  return c;
}

inline std::string name(const Card& c) {
  return std::string(kSuits[c.suit]) + " " + kRanks[c.rank];
}

}  // namespace DealTables
