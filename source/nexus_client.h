#pragma once

#include "nexus.h"

// The nexus as the client shows it; it stands still.
class NexusClient : public Nexus {
  public:
    NexusClient(std::string name, int team);

    // Stands where the server puts it.
    void updatePhysics(Vec3f&, int) override {}
    void updateMovement(Vec3f&, int, bool) override {}
    // The 6-field nexus state.
    void setData(std::string_view text) override;
};
