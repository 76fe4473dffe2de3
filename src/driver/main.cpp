#include "driver/driver.h"

int main(int argc, char** argv) { return vorlane::RunProgram(argc, argv); }
