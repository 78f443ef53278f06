/*
 * Binds the logger table to the data field named "Loggers".
 */
#include "foundation/runtime/LoggerConfig.h"

namespace QuorvaleGames::Utilities {

void LoggerConfig::Describe(engine::Describer& d) {
    d.Field("Loggers", Loggers);
}

}  // namespace QuorvaleGames::Utilities
