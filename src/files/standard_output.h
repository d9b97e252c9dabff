#pragma once
// Standard output flushed and closed at the end of a program that wrote to it: 0 when
// all of it was written, else 1 with a message naming the program and the cause (a full
// disk, a closed pipe), so that a failed write never passes for success.
int close_standard_output(const char* program);
