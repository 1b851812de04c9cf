#pragma once

#include <string>

#include "skill_record.h"

// What the web flow calls on the scene view and the interface. Every call is
// made on the main thread (results of the web threads arrive as posted closures).
class WebFlowView {
  public:
    virtual ~WebFlowView() = default;

    // The match lifecycle.
    virtual void setConnectionKey(const std::string& key) = 0;
    virtual void forceUnload() = 0;
    virtual void setUnloadRequested() = 0;

    // The lobby scene.
    virtual std::string getSkinName() = 0;
    virtual void setSkinName(const std::string& name) = 0;
    virtual void setSkin(const std::string& name) = 0;
    virtual void openBooster(const std::string& cards) = 0;
    virtual SkillRecord getCurrentCardSkill() = 0;

    // The interface.
    virtual int getScreenId() = 0;
    // Each loadout slot's id text followed by "/", slot 0 first.
    virtual std::string getSkillsText() = 0;
    virtual void addSkin(const std::string& name) = 0;
    virtual void addOwnedSkill(const SkillRecord& record) = 0;
    virtual void serverEquipSkill(int slotIndex, const SkillRecord& record) = 0;
    virtual void setJoinedGroups(bool party, bool custom) = 0;
    // Sign-in is done: the lobby follows for the user.
    virtual void showLobby(const std::string& userName) = 0;
};
