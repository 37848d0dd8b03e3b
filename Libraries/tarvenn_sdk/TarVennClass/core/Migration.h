#pragma once

#include <string>

/// The query that carries a player over to the browser version: the "migration_params" of
/// "safari_migration_config.json", or six fixed fields when there is no such asset. Values are not URL-encoded.
std::string migrationQuery(int userGroup);
