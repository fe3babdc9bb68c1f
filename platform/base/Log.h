#pragma once
// Logging to stderr with levels; the threshold comes from KIVORA_LOG_LEVEL (debug, info, warning,
// error; default warning). Never pass a password or a token to a log.
#include <string>

namespace base::log {

enum class Level { Debug = 0, Info, Warning, Error, Off };

void setLevel(Level level);
Level level();
bool enabled(Level level);
void write(Level level, const std::string& message);

inline void debug(const std::string& m) { if (enabled(Level::Debug)) write(Level::Debug, m); }
inline void info(const std::string& m) { if (enabled(Level::Info)) write(Level::Info, m); }
inline void warning(const std::string& m) { if (enabled(Level::Warning)) write(Level::Warning, m); }
inline void error(const std::string& m) { if (enabled(Level::Error)) write(Level::Error, m); }

}  // namespace base::log
