#pragma once
// The terminal face: the screen shown in the terminal on standard input and output
// (over SSH, without a desktop) and the key queue fed from its keyboard. Graphics mode
// becomes a picture (pixels or coloured symbols), text mode real text; QUIT leaves the
// closing screen in the terminal with the prompt following at the cursor.
#include <string>

#include "faces/common/face_commands.h"

// Takes the terminal over and makes it the face in use, with the loop and the captures of
// `common` (which must last until the run has ended); false, with the cause, when standard
// input or output is none, or the terminal's type cannot show the screen. At the end the
// terminal is given back (and, after QUIT, the closing screen written in its normal
// screen).
bool open_terminal(FaceCommon& common, std::string& cause);
