#pragma once
// What the page's live region says of the screen for a person with a screen reader: the
// panel's selected item and its value, and whether it is open, or the prompt of an
// interrupted drawing, read back from the pixels of the graphics screen as a person reads
// them.
#include <string>

// "Angle's step, .03", "Angle's step, .029, open", "GO", "CONTINUA (S/N)"; empty where the screen shows none of them
// (the text screen, a drawing, an editor that has not yet marked its arrow).
std::string spoken_panel();

// The figure's parameters as the panel shows them: "Color border 14, Internal color 8,
// Angle's step .03, Focus distance 200, Angle revolution 3.14, Curve colors RND,
// Infinitive cicle NO"; empty off the panel.
std::string spoken_parameters();
// Whether the prompt of an interrupted drawing stands on the screen.
bool prompt_shown();
