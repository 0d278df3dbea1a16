// The yardstick of a command line: a bare C++ program that reads a small file
// and prints a JSON document with nlohmann-json.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    j["file"] = argv[1];
    j["bytes"] = text.str().size();
    j["lines"] = std::count(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>(), '\n');
    std::cout << j.dump(2) << '\n';
    return 0;
}
