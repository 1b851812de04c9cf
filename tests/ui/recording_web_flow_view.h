/*
 * Takes the web flow's calls in place of a real scene and interface, and keeps them in public
 * fields for a test to read. Some fields are logs or counters that only grow, while others hold
 * just the latest value. The skin name and the screen work both ways: calls from the flow change
 * them, and the flow's later queries return the changed value.
 */
#pragma once

#include <string>
#include <vector>

#include "web_flow_view.h"

// A scene view and interface for the web flow that record every call. Main thread only, like
// the calls themselves.
class RecordingWebFlowView : public WebFlowView {
  public:
    void setConnectionKey(const std::string& key) override { keys.push_back(key); }
    void forceUnload() override { ++forceUnloads; }
    void setUnloadRequested() override { ++unloadRequests; }
    std::string getSkinName() override { return skinName; }
    void setSkinName(const std::string& name) override { skinName = name; }
    // Changes the name as setSkinName does but also logs it, so shownSkins tells a skin that was
    // put on show from one that was merely named.
    void setSkin(const std::string& name) override {
        skinName = name;
        shownSkins.push_back(name);
    }
    void openBooster(const std::string& cards) override { boosters.push_back(cards); }
    SkillRecord getCurrentCardSkill() override { return currentCard; }
    int getScreenId() override { return screen; }
    std::string getSkillsText() override { return skills; }
    void addSkin(const std::string& name) override { skins.push_back(name); }
    void addOwnedSkill(const SkillRecord& record) override { ownedSkills.push_back(record); }
    void serverEquipSkill(int slotIndex, const SkillRecord& record) override {
        equips.emplace_back(slotIndex, record);
    }
    // Keeps only the latest pair; earlier calls leave no trace.
    void setJoinedGroups(bool party, bool custom) override {
        joinedParty = party;
        joinedCustom = custom;
    }
    // Sets the screen to 1, which is the value tests wait for to know that a sign-in has reached
    // the lobby.
    void showLobby(const std::string& name) override {
        screen = 1;
        lobbyUser = name;
    }

    std::vector<std::string> keys;
    int forceUnloads = 0;
    int unloadRequests = 0;
    std::string skinName;
    std::vector<std::string> shownSkins;
    std::vector<std::string> boosters;
    SkillRecord currentCard;
    int screen = 0;
    std::string skills = "///";
    std::vector<std::string> skins;
    std::vector<SkillRecord> ownedSkills;
    std::vector<std::pair<int, SkillRecord>> equips;
    bool joinedParty = false;
    bool joinedCustom = false;
    std::string lobbyUser;
};
