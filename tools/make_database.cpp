// SPDX-License-Identifier: GPL-3.0-or-later
// make_database SCHEMA TARGET: lays an empty diary database at TARGET unless one is there already.
// The program itself never creates the database; this build step ships it.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_database SCHEMA TARGET\n");
        return 2;
    }
    const std::filesystem::path target = argv[2];
    if (std::filesystem::exists(target))
        return 0;
    std::ifstream schemaFile(argv[1]);
    std::stringstream schema;
    schema << schemaFile.rdbuf();
    if (!schemaFile) {
        std::fprintf(stderr, "make_database: cannot read %s\n", argv[1]);
        return 1;
    }
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    const std::filesystem::path temporary = target.string() + ".new";
    std::filesystem::remove(temporary);
    sqlite3* db = nullptr;
    int rc = sqlite3_open(temporary.c_str(), &db);
    char* error = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, &error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "make_database: %s\n", error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        std::filesystem::remove(temporary);
        return 1;
    }
    // The diary is readable by its owner only, whatever the umask.
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::filesystem::rename(temporary, target);
    return 0;
}
