/*
 * Hands the arguments after the program name and the standard streams to kalvera_rechnen and
 * returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "evaluation/rechnen/rechnen_befehl.h"

int main(int argc, char** argv) {
    std::vector<std::string> argumente(argv + 1, argv + argc);
    return kalvera::kalvera_rechnen(argumente, std::cin, std::cout, std::cerr);
}
