#include "program/console.h"

// 0xEA and 0xEC are the code page 437 glyphs of the monogram, omega and infinity.
const char* const title_text = " \xEA\xEC VORELINT c.";
const char* const notice_text = "Keys 8 2 6 + - 4";
const char* const first_credit_line = "Bent-ray figures on a VGA PC.";
const char* const company_line = "    Vorelint company inc.";
const char* const second_credit_line = "Free to copy it.";
const char* const third_credit_line = "Made for a VGA screen";
const char* const thanks_line = "Thanks for using VORELINT programs.";
