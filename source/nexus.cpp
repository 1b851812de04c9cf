/*
 * Passes name and team on to EntityConfig, which holds them.
 */
#include "nexus.h"

#include <utility>

Nexus::Nexus(std::string name, int team) : EntityConfig(std::move(name), team) {}
