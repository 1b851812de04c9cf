# Message field lists, entity classes, their state texts, containers and motion.
set(BRACKWATER_PROTOCOL_SOURCES
  messages.cpp)
