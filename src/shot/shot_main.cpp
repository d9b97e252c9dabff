/*
 * Hands the command line to picture_tool and returns its status.
 */
#include "shot/shot_run.h"

int main(int argc, char** argv) { return picture_tool(argc, argv); }
