# Voxel world, value types, logging, text readers and settings.
set(BRACKWATER_WORLD_SOURCES
  settings.cpp
  base64.cpp
  console_output.cpp
  decimal_text.cpp
  logger.cpp
  separated_list.cpp
  vec3f.cpp
  vec3i.cpp)
