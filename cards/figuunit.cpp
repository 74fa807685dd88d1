/*
 * Names each rank by indexing SFIGURA with its range-checked value, and prints the name between
 * two texts through CardNames, which copies it and joins the three texts.
 */
#include "figuunit.h"

#include "card_names.h"
#include "checks.h"

namespace FiguUnit {

using Runtime::make_shortstr;

// In TFIGURA's order, so a rank's value is its index; the last entry names the sentinel.
const Runtime::ShortStr SFIGURA[NEMFIGURA + 1] = {
    make_shortstr("VII"),    make_shortstr("VIII"), make_shortstr("IX"),
    make_shortstr("X"),      make_shortstr("Also"), make_shortstr("Felso"),
    make_shortstr("Kiraly"), make_shortstr("Asz"),  make_shortstr("Nem figura")};

Runtime::ShortStr FIGURA2STRING(TFIGURA F) {
  return CardNames::copy_name(SFIGURA[Runtime::check_index(F, NEMFIGURA)]);
}

TFIGURA KOD2FIGURA(int16_t KO) {
  return static_cast<TFIGURA>(KO);
}

void KI(const Runtime::ShortStr& SZOV, TFIGURA F, const Runtime::ShortStr& UTO) {
  CardNames::print(SZOV, FIGURA2STRING(F), UTO);
}

const Runtime::Module kModule = {"FiguUnit", nullptr, nullptr};

}  // namespace FiguUnit
