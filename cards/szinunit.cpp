/*
 * Names each suit by indexing SSZIN with its range-checked value, and prints the name between two
 * texts through CardNames, as FiguUnit does for ranks.
 */
#include "szinunit.h"

#include "card_names.h"
#include "checks.h"

namespace SzinUnit {

using Runtime::make_shortstr;

// In TSZIN's order, so PIROS (1) gives "Piros"; the last entry names the sentinel.
const Runtime::ShortStr SSZIN[NEMSZIN + 1] = {make_shortstr("Makk"), make_shortstr("Piros"),
                                              make_shortstr("Tok"), make_shortstr("Zold"),
                                              make_shortstr("Nem szin")};

Runtime::ShortStr SZIN2STRING(TSZIN SZ) {
  return CardNames::copy_name(SSZIN[Runtime::check_index(SZ, NEMSZIN)]);
}

TSZIN KOD2SZIN(int16_t KO) {
  return static_cast<TSZIN>(KO);
}

void KI(const Runtime::ShortStr& SZOV, TSZIN SZ, const Runtime::ShortStr& UTO) {
  CardNames::print(SZOV, SZIN2STRING(SZ), UTO);
}

const Runtime::Module kModule = {"SzinUnit", nullptr, nullptr};

}  // namespace SzinUnit
