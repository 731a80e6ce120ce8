/*
 * Hands the process's arguments to runApplication() and returns its result as the exit code.
 */
#include "App/Application.h"

int main(int argc, char* argv[]) { return whiskerly::runApplication(argc, argv); }
