// The statements of the key store's table script (keystore/sql/quarlock_tables.sql), for the
// tests' and the benchmarks' fresh stores.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The script's statements at path, comments dropped; for PostgreSQL BYTEA in place of BLOB. None
// when the file cannot be read.
inline std::vector<std::string> ScriptStatements(const std::string& path, bool postgres) {
    std::ifstream file(path);
    std::string line, text;
    while (std::getline(file, line)) {
        if (line.compare(0, 2, "--") == 0) continue;
        size_t blob = line.find(" BLOB");
        if (postgres && blob != std::string::npos) line.replace(blob, 5, " BYTEA");
        text += line + "\n";
    }
    std::vector<std::string> statements;
    std::stringstream all(text);
    std::string statement;
    while (std::getline(all, statement, ';'))
        if (statement.find_first_not_of(" \r\n\t") != std::string::npos) statements.push_back(statement);
    return statements;
}
