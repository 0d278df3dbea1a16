// A yard kept on a PostgreSQL server, in a module of its own (vek-yardserver,
// the only part that links libpq), loaded the first time a yard is given as a
// connection text: a program that never meets a server never maps it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "project/yard.h"
#include "schedule/yard_take.h"

namespace vek::yardserver {

// The schema this Vek makes and reads (the version the database keeps in
// vek_yard.schema_version); an older one is migrated by --yard-create, a
// newer one refused.
inline constexpr int kSchemaVersion = 1;

// The yard on a server as a YardStore (hold: BEGIN and the yard's row locked;
// read; write: the change and COMMIT), and what only a server does.
class YardServer : public YardStore {
public:
    // After a refused connection: whether the server asked for a password that
    // none of libpq's own places (~/.pgpass, PGPASSFILE, a service file) gave.
    virtual bool wantsPassword() const = 0;
    // "shop on shop-db" or "service shop": where the yard is, for the window.
    virtual std::string place() const = 0;
    // Makes Vek's tables in a database that holds none, or migrates an older
    // schema, in one transaction. Empty, or why not; `said` says what was done.
    virtual std::string create(std::string& said) = 0;
    // Puts a yard's bars and its whole log (the archive's takes first) into a
    // server's yard that holds none, in one transaction. Empty, or why not.
    virtual std::string load(const Yard& yard) = 0;
    // The yard with its whole log, as the server keeps it.
    virtual YardFileRead readWhole() = 0;
};

struct Module {
    // The yard at the connection text `connection` (no password in it: that
    // is refused), with the password the window asked for, if any. Connects
    // only when used.
    std::unique_ptr<YardServer> (*open)(const std::string& connection, const std::string& password);
};

// The program's side: loads the module. Throws modules::Missing.
std::unique_ptr<YardServer> open(const std::string& connection, const std::string& password = {});

}  // namespace vek::yardserver
